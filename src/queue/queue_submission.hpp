#pragma once
// One document handed to a CUPS print queue as one job, through the scheduler that
// CUPS_SERVER (or the client configuration) names. A failure throws QueueFailure with
// words a user can act on:
//   "Cannot reach the print service"              no scheduler answers
//   "No print queue named office"                 the scheduler has no such queue
//   "No default print queue"                      `lp` with no default set
//   "Print queue office is not accepting jobs"    the queue rejects jobs
//   "Print queue office did not take the sheet: Unsupported document-format"  the rest
// A job whose document did not go through is cancelled, so nothing half-sent prints.

#include <stdexcept>
#include <string>
#include <string_view>

#include "queue/queue_target.hpp"

namespace tabulon {

struct QueueDocument {
  std::string_view bytes;
  std::string title;  // the job's name in the queue
  std::string name;   // the document's name: "sheet-417.pdf"
};

class QueueFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void submitToQueue(const QueueTarget& target, const QueueDocument& document);

}  // namespace tabulon
