#include "queue/queue_submission.hpp"

#include "queue/cups_library.hpp"

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <memory>

namespace tabulon {
namespace {

// Only called once submitToQueue has found the library.
const CupsLibrary& cups() {
  return *cupsLibrary();
}

// libcups writes to its socket without suppressing SIGPIPE, so a scheduler that goes
// away in the middle of a job would end the program. Hold the signal back while the
// queue is spoken to, and drop any that came.
class PipeSignalHeld {
 public:
  PipeSignalHeld() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
  }
  ~PipeSignalHeld() {
    if (sigismember(&before_, SIGPIPE)) return;
    const timespec now{};
    while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
    }
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
  }
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_{};
  sigset_t before_{};
};

struct DestFree {
  void operator()(cups_dest_t* dest) const { cups().cupsFreeDests(1, dest); }
};
struct DestInfoFree {
  void operator()(cups_dinfo_t* info) const { cups().cupsFreeDestInfo(info); }
};

// A queue that asks for a password fails rather than prompting on the worksheet screen.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
  return nullptr;
}

// A failed look-up reads the same whether the queue or the whole scheduler is missing;
// a connection of our own tells them apart.
bool schedulerAnswers() {
  http_t* http = cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC,
                                     cups().cupsEncryption(), 1, 5000, nullptr);
  if (http == nullptr) return false;
  cups().httpClose(http);
  return true;
}

bool failed(ipp_status_t status) {
  return status >= IPP_STATUS_ERROR_BAD_REQUEST;
}

// What the scheduler said about a failed request, in its own words, without the full
// stop that the message we put it in would follow with a semicolon.
std::string lastReason(ipp_status_t status) {
  const char* text = cups().cupsLastErrorString();
  std::string reason = text != nullptr && *text != '\0' ? text : cups().ippErrorString(status);
  if (reason.ends_with('.')) reason.pop_back();
  return reason;
}

[[noreturn]] void refused(ipp_status_t status, const std::string& reason,
                          const std::string& queue) {
  if (!schedulerAnswers()) throw QueueFailure("Cannot reach the print service");
  switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      throw QueueFailure("Print queue " + queue + " is not accepting jobs");
    case IPP_STATUS_ERROR_NOT_FOUND:
      throw QueueFailure("No print queue named " + queue);
    default:
      throw QueueFailure("Print queue " + queue + " did not take the sheet: " + reason);
  }
}

}  // namespace

void submitToQueue(const QueueTarget& target, const QueueDocument& document) {
  if (cupsLibrary() == nullptr) throw QueueFailure("Cannot reach the print service");
  PipeSignalHeld pipeSignalHeld;
  cups().cupsSetPasswordCB2(noPassword, nullptr);

  const std::unique_ptr<cups_dest_t, DestFree> dest(cups().cupsGetNamedDest(
      CUPS_HTTP_DEFAULT, target.queue.empty() ? nullptr : target.queue.c_str(), nullptr));
  if (!dest) {
    if (!schedulerAnswers()) throw QueueFailure("Cannot reach the print service");
    if (target.queue.empty()) throw QueueFailure("No default print queue");
    throw QueueFailure("No print queue named " + target.queue);
  }
  const std::string queue = dest->name;

  const std::unique_ptr<cups_dinfo_t, DestInfoFree> info(
      cups().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  if (!info) refused(cups().cupsLastError(), lastReason(cups().cupsLastError()), queue);

  int jobId = 0;
  const ipp_status_t created = cups().cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(),
                                                        &jobId, document.title.c_str(), 0, nullptr);
  if (failed(created) || jobId == 0) refused(created, lastReason(created), queue);

  const char* format = target.format == QueueFormat::Raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
  http_status_t sending =
      cups().cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), jobId,
                                   document.name.c_str(), format, 0, nullptr, 1);
  if (sending == HTTP_STATUS_CONTINUE) {
    sending = cups().cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.bytes.data(),
                                          document.bytes.size());
  }
  // The scheduler's answer says how the document fared, even after a failed write.
  const ipp_status_t finished =
      cups().cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get());
  if (sending != HTTP_STATUS_CONTINUE || failed(finished)) {
    const ipp_status_t status = failed(finished) ? finished : IPP_STATUS_ERROR_INTERNAL;
    const std::string reason = failed(finished) ? lastReason(finished) : cups().httpStatus(sending);
    // The job exists but its sheet did not arrive whole: it must not print.
    cups().cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), jobId);
    refused(status, reason, queue);
  }
}

}  // namespace tabulon
