#pragma once
// Which print queue a sheet goes to, and as what: `lp` is the default queue and `lp:QUEUE`
// a named one, each taking the sheet as a PDF document; `lp-raw:QUEUE` takes the printer
// bytes unchanged, for a dot-matrix printer behind a queue. The command line reads those
// texts; the wiring builds the target from what it read.

#include <string>

namespace tabulon {

enum class QueueFormat { Pdf, Raw };

struct QueueTarget {
  std::string queue;  // empty: the default queue
  QueueFormat format = QueueFormat::Pdf;

  // The destination as the user writes it: "lp", "lp:office", "lp-raw:dotmatrix".
  std::string destination() const;
};

}  // namespace tabulon
