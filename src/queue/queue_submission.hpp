#pragma once
// One document handed to a CUPS print queue as one job, through the scheduler that
// CUPS_SERVER (or the client configuration) names, on a connection of our own whose every
// wait is bounded. A failure throws QueueFailure with words a user can act on:
//   "Cannot reach the print service"              nothing takes the connection
//   "The print service did not answer"            silent for longer than the bound
//   "The print service closed the connection"     it hung up before answering
//   "The print service answered with an error (HTTP 500)"
//   "The print service gave an answer that cannot be read"   not HTTP at all
//   "No print queue named office"                 the scheduler said it has no such queue
//   "No default print queue"                      `lp` with no default set
//   "Print queue office is not accepting jobs"    the queue rejects jobs
//   "Print queue office did not take the sheet: Unsupported document-format"  the rest
// A stop signal that arrives while the service keeps us waiting ends the wait within a
// fraction of a second with HostStopped. A job whose document did not go through is
// cancelled (when the service still answers), so nothing half-sent prints.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "queue/queue_target.hpp"

namespace tabulon {

struct QueueDocument {
  std::string_view bytes;
  std::string title;      // the job's name in the queue
  std::string name;       // the document's name: "sheet-417.pdf"
  bool twoSided = false;  // asks for sides=two-sided-long-edge
};

class QueueFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The stop signal that is waiting to be acted on (SIGINT, SIGTERM, SIGHUP), or 0.
using StopProbe = std::function<int()>;

// How long the print service may keep us waiting.
struct QueueBounds {
  int connectMilliseconds = 5000;
  // The longest stretch with nothing sent or received before the service is given up.
  double silentSeconds = 12;
};

// The job a queue took.
struct QueueReceipt {
  int jobId = 0;
  std::string queue;    // its name, also for the default queue
  bool paused = false;  // the queue takes jobs but does not print them now
};

QueueReceipt submitToQueue(const QueueTarget& target, const QueueDocument& document,
                           const StopProbe& stopRequested, const QueueBounds& bounds = {});

// Whether the queue can take sheets now: nothing when it can (a paused queue can), else
// the problem in one line as above ("No print queue named office", "Cannot reach the print
// service", "Print queue office is not accepting jobs"). Bounded as a job is; a stop
// signal during the check throws HostStopped.
std::string checkQueue(const QueueTarget& target, const StopProbe& stopRequested,
                       const QueueBounds& bounds = {});

}  // namespace tabulon
