#pragma once
// A real CUPS scheduler of the test's own, in a fresh folder under /tmp, started by
// private_cupsd.sh with its queues (capture: raw bytes to out/capture.prn; paper: PDF to
// out/paper.pdf and the default queue; closed: rejecting jobs). CUPS_SERVER points at it
// for as long as it lives; it is stopped and its folder removed at the end.

#include <cups/cups.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tabulon {

struct QueuedJob {
  std::string title;
  std::string format;
  ipp_jstate_t state = IPP_JSTATE_PENDING;
  std::string sides;  // as the job asked: "one-sided", "two-sided-long-edge"
};

class PrivateScheduler {
 public:
  PrivateScheduler();
  ~PrivateScheduler();
  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  void stop();
  // Deletes a queue, as an administrator would (the default queue with it).
  void removeQueue(const std::string& queue) const;
  // Stops the queue printing while it still takes jobs, as cupsdisable does.
  void pauseQueue(const std::string& queue) const;
  // The bytes that landed in out/NAME ("capture.prn"); empty when nothing did.
  std::string landed(const std::string& name) const;
  // The queue's jobs once none is waiting to print or printing (at most ten seconds).
  std::vector<QueuedJob> settledJobs(const std::string& queue) const;
  // The scheduler's error log, to explain a failure.
  std::string errorLog() const;

 private:
  std::filesystem::path folder_;
  bool running_ = false;
};

// Points CUPS_SERVER at socket for the rest of the test, dropping any cached connection.
void useScheduler(const std::string& socket);

}  // namespace tabulon
