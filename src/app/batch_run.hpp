#pragma once
// Batch mode at the edge: makes the sheets into the destination, names each on a line
// ("sheet 417 (seed 12345): sheet-417.pdf") on stdout, or on stderr when the printer bytes
// themselves go to stdout, and shows a progress bar on a terminal for a large set.
// Returns the exit status: 0, 1 after a failure (one line on stderr; a line that cannot be
// written is one too, and ends the set), 128 + the signal.

#include "devices/site_file.hpp"
#include "shell/options.hpp"

namespace tabulon {

int runBatchCommand(const Options& options, SiteFile& site);

}  // namespace tabulon
