#pragma once
// The web page's Print button, wired to a print queue through the program's own printer
// setup: the request's sheets go to the queue as batch mode sends them, one set at a time.

#include <functional>
#include <string>

#include "shell/destination.hpp"
#include "shell/options.hpp"

namespace tabulon {

// Sends the sheets of a checked request (its batch request and paper) to the queue and says
// which jobs they became: "job 12", "jobs 12, 13 and 14". The site file is found as the
// program at programPath finds it. Throws FatalError as batch mode's printing does, but a
// sheet the queue does not take is never kept on the server's disk.
std::function<std::string(const Options&)> printingTo(const Destination& queue,
                                                      const std::string& programPath);

}  // namespace tabulon
