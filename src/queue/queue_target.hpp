#pragma once
// Which print queue a sheet goes to, and as what: `lp` is the default queue and `lp:QUEUE`
// a named one, each taking the sheet as a PDF document; `lp-raw:QUEUE` takes the printer
// bytes unchanged, for a dot-matrix printer behind a queue. Any other destination text
// ("pdf", "raw:out.prn", "lp:" with no name) is not a queue target.

#include <optional>
#include <string>
#include <string_view>

namespace tabulon {

enum class QueueFormat { Pdf, Raw };

struct QueueTarget {
  std::string queue;  // empty: the default queue
  QueueFormat format = QueueFormat::Pdf;

  // The destination as the user writes it: "lp", "lp:office", "lp-raw:dotmatrix".
  std::string destination() const;
};

std::optional<QueueTarget> parseQueueTarget(std::string_view destination);

}  // namespace tabulon
