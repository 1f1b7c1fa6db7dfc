#include "queue/queue_submission.hpp"

#include "queue/cups_library.hpp"

#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "devices/errors.hpp"
#include "queue/received_bytes.hpp"

namespace tabulon {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How often a wait on the service looks at stop signals and the bound.
constexpr double kWaitSliceSeconds = 0.2;
constexpr int kConnectSliceMs = 250;
constexpr std::chrono::milliseconds kWatchInterval{50};
// The document goes in pieces, each one progress that restarts the bound.
constexpr std::size_t kWritePiece = 64 * 1024;

// Only called once the library has been found.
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

struct DestInfoFree {
  void operator()(cups_dinfo_t* info) const { cups().cupsFreeDestInfo(info); }
};

// A queue that asks for a password fails rather than prompting on the worksheet screen.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
  return nullptr;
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

// A connection to the print service of our own, so that every request on it is bounded:
// libcups's own connection waits a minute for each request and retries its wait after a
// signal, so a stalled service held the program for minutes whatever the user did.
// A watchman thread looks at stop signals and the bound a few times a second and, when
// either calls, shuts the socket down, which ends any wait of libcups's at once (some of
// its waits never ask the timeout callback). The callback says the same for the waits
// that do ask it, also on a socket libcups opened again by itself.
class Connection {
 public:
  Connection(const StopProbe& stopRequested, const QueueBounds& bounds)
      : stopRequested_(stopRequested), bounds_(bounds) {
    http_ = connect();
    if (http_ == nullptr) throw QueueFailure("Cannot reach the print service");
    // A descriptor of the watchman's own: it stays this socket whatever libcups does.
    watchedSocket_ = ::dup(cups().httpGetFd(http_));
    cups().httpSetTimeout(http_, kWaitSliceSeconds, keepWaiting, this);
    progress();
    watchman_ = std::thread([this] { watch(); });
  }
  ~Connection() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
    }
    wake_.notify_one();
    watchman_.join();
    if (watchedSocket_ >= 0) ::close(watchedSocket_);
    cups().httpClose(http_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  http_t* get() const { return http_; }
  // Something was sent or received: the bound starts again.
  void progress() {
    lastProgress_ = SteadyClock::now().time_since_epoch().count();
    answeredBytes_ = bytesReceived();
  }

  // After a request failed: the true cause, thrown. status is what the request returned,
  // queue the queue it was for ("" for the default queue).
  [[noreturn]] void fail(ipp_status_t status, const std::string& queue) const {
    throwIfCut();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) {
      if (queue.empty()) throw QueueFailure("No default print queue");
      throw QueueFailure("No print queue named " + queue);
    }
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
      throw QueueFailure("Print queue " + queue + " is not accepting jobs");
    }
    throw QueueFailure("Print queue " + queue + " did not take the sheet: " + lastReason(status));
  }

  // Ends the request's story when the conversation itself broke: a stop signal, silence,
  // an HTTP error, a hang-up, an answer that is not HTTP. Otherwise the IPP status that the
  // service answered with stands.
  void throwIfCut() const {
    if (const int signal = stoppedBy_) throw HostStopped{signal};
    const http_status_t answer = cups().httpGetStatus(http_);
    if (silent_) {
      // Bytes that libcups could not take for an answer, then nothing more on a connection
      // held open: the service did answer, in some other tongue.
      if (unreadAnswer_) throw QueueFailure("The print service gave an answer that cannot be read");
      throw QueueFailure("The print service did not answer");
    }
    if (answer >= HTTP_STATUS_BAD_REQUEST) {
      throw QueueFailure("The print service answered with an error (HTTP " +
                         std::to_string(static_cast<int>(answer)) + ")");
    }
    if (answer == HTTP_STATUS_ERROR) {
      if (cups().httpError(http_) == EINVAL) {
        throw QueueFailure("The print service gave an answer that cannot be read");
      }
      throw QueueFailure("The print service closed the connection");
    }
  }

 private:
  http_t* connect() const {
    const auto deadline =
        SteadyClock::now() + std::chrono::milliseconds(bounds_.connectMilliseconds);
    for (;;) {
      const auto started = SteadyClock::now();
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - started).count();
      const int slice = static_cast<int>(std::clamp<long long>(left, 1, kConnectSliceMs));
      http_t* http = cups().httpConnect2(cups().cupsServer(), cups().ippPort(), nullptr, AF_UNSPEC,
                                         cups().cupsEncryption(), 1, slice, nullptr);
      if (http != nullptr) return http;
      if (const int signal = stopRequested_ ? stopRequested_() : 0) throw HostStopped{signal};
      // Refused or no such socket: no point in asking again.
      const auto took = SteadyClock::now() - started;
      if (took < std::chrono::milliseconds(slice) / 2) return nullptr;
      if (SteadyClock::now() >= deadline) return nullptr;
    }
  }

  // Whether the wait must end now; notes why.
  bool cut() {
    if (stoppedBy_ != 0 || silent_) return true;
    if (const int signal = stopRequested_ ? stopRequested_() : 0) {
      stoppedBy_ = signal;
      return true;
    }
    const SteadyClock::time_point last{SteadyClock::duration(lastProgress_.load())};
    const std::chrono::duration<double> silence = SteadyClock::now() - last;
    if (silence.count() >= bounds_.silentSeconds) {
      unreadAnswer_ = bytesReceived() > answeredBytes_;
      silent_ = true;
    }
    return silent_;
  }

  void watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!closing_) {
      wake_.wait_for(lock, kWatchInterval);
      if (!closing_ && cut()) {
        ::shutdown(watchedSocket_, SHUT_RDWR);
        return;
      }
    }
  }

  std::uint64_t bytesReceived() const { return bytesReceivedOn(watchedSocket_); }

  // libcups's question when a wait on the service ran a slice without news: 1 waits on.
  static int keepWaiting(http_t*, void* data) {
    return static_cast<Connection*>(data)->cut() ? 0 : 1;
  }

  const StopProbe& stopRequested_;
  QueueBounds bounds_;
  http_t* http_ = nullptr;
  int watchedSocket_ = -1;
  std::atomic<SteadyClock::rep> lastProgress_{0};
  std::atomic<int> stoppedBy_{0};
  std::atomic<bool> silent_{false};
  std::atomic<std::uint64_t> answeredBytes_{0};  // received by the start of this request
  std::atomic<bool> unreadAnswer_{false};        // received since, when it fell silent
  std::mutex mutex_;
  std::condition_variable wake_;
  bool closing_ = false;
  std::thread watchman_;
};

// The queue as the service describes it, as libcups wants it for a job.
class FoundQueue {
 public:
  FoundQueue(const std::string& name, const std::string& uri) : name_(name) {
    count_ = cups().cupsAddDest(name.c_str(), nullptr, 0, &dests_);
    dest_ = cups().cupsGetDest(name.c_str(), nullptr, count_, dests_);
    dest_->num_options = cups().cupsAddOption("printer-uri-supported", uri.c_str(),
                                              dest_->num_options, &dest_->options);
  }
  ~FoundQueue() { cups().cupsFreeDests(count_, dests_); }
  FoundQueue(const FoundQueue&) = delete;
  FoundQueue& operator=(const FoundQueue&) = delete;

  cups_dest_t* dest() const { return dest_; }
  const std::string& name() const { return name_; }

  bool accepting = true;
  bool paused = false;

 private:
  std::string name_;
  int count_ = 0;
  cups_dest_t* dests_ = nullptr;
  cups_dest_t* dest_ = nullptr;
};

struct ResponseFree {
  void operator()(ipp_t* response) const { cups().ippDelete(response); }
};

// Asks the service about the queue, one request at a time on our connection (libcups's
// own look-up goes on to search the network on a connection whose waits are not ours to
// bound); throws when the service cannot say or has no such queue.
std::unique_ptr<FoundQueue> findQueue(Connection& connection, const QueueTarget& target) {
  http_t* http = connection.get();
  std::string name = target.queue;
  if (name.empty()) {
    connection.progress();
    const char* fallback = cups().cupsGetDefault2(http);
    if (fallback == nullptr) connection.fail(cups().cupsLastError(), "");
    name = fallback;
  }
  char uri[HTTP_MAX_URI];
  cups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                          cups().ippPort(), "/printers/%s", name.c_str());
  ipp_t* request = cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  static const char* const kWanted[] = {"printer-name", "printer-state",
                                        "printer-is-accepting-jobs", "printer-uri-supported"};
  cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                       std::size(kWanted), nullptr, kWanted);
  connection.progress();
  const std::unique_ptr<ipp_t, ResponseFree> response(cups().cupsDoRequest(http, request, "/"));
  const ipp_status_t status = cups().cupsLastError();
  if (!response || failed(status))
    connection.fail(failed(status) ? status : IPP_STATUS_ERROR_INTERNAL, name);

  const auto text = [&](const char* attribute) -> std::string {
    ipp_attribute_t* found = cups().ippFindAttribute(response.get(), attribute, IPP_TAG_ZERO);
    const char* value = found != nullptr ? cups().ippGetString(found, 0, nullptr) : nullptr;
    return value != nullptr ? value : "";
  };
  const std::string supported = text("printer-uri-supported");
  auto queue = std::make_unique<FoundQueue>(name, supported.empty() ? uri : supported);
  if (ipp_attribute_t* state =
          cups().ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM)) {
    queue->paused = cups().ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
  }
  if (ipp_attribute_t* accepting =
          cups().ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN)) {
    queue->accepting = cups().ippGetBoolean(accepting, 0) != 0;
  }
  return queue;
}

// The service can be spoken to at all: libcups is there, and the calls are set up.
void prepare() {
  if (cupsLibrary() == nullptr) throw QueueFailure("Cannot reach the print service");
  cups().cupsSetPasswordCB2(noPassword, nullptr);
}

}  // namespace

QueueReceipt submitToQueue(const QueueTarget& target, const QueueDocument& document,
                           const StopProbe& stopRequested, const QueueBounds& bounds) {
  prepare();
  PipeSignalHeld pipeSignalHeld;
  Connection connection(stopRequested, bounds);
  http_t* http = connection.get();

  const std::unique_ptr<FoundQueue> found = findQueue(connection, target);
  cups_dest_t* const dest = found->dest();
  QueueReceipt receipt;
  receipt.queue = found->name();
  receipt.paused = found->paused;

  connection.progress();
  const std::unique_ptr<cups_dinfo_t, DestInfoFree> info(cups().cupsCopyDestInfo(http, dest));
  if (!info) connection.fail(cups().cupsLastError(), receipt.queue);

  connection.progress();
  // Two-sided printing is asked for as a job option; the names live as long as the call.
  char sidesName[] = "sides";
  char sidesValue[] = "two-sided-long-edge";
  cups_option_t sides{sidesName, sidesValue};
  const ipp_status_t created =
      cups().cupsCreateDestJob(http, dest, info.get(), &receipt.jobId, document.title.c_str(),
                               document.twoSided ? 1 : 0, document.twoSided ? &sides : nullptr);
  if (failed(created) || receipt.jobId == 0) connection.fail(created, receipt.queue);

  // The job exists from here: if its document does not arrive whole, it must not print.
  const char* format = target.format == QueueFormat::Raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
  connection.progress();
  http_status_t sending = cups().cupsStartDestDocument(
      http, dest, info.get(), receipt.jobId, document.name.c_str(), format, 0, nullptr, 1);
  for (std::size_t at = 0; sending == HTTP_STATUS_CONTINUE && at < document.bytes.size();
       at += kWritePiece) {
    connection.progress();
    const std::string_view piece = document.bytes.substr(at, kWritePiece);
    sending = cups().cupsWriteRequestData(http, piece.data(), piece.size());
  }
  // The scheduler's answer says how the document fared, even after a failed write.
  connection.progress();
  const ipp_status_t finished = cups().cupsFinishDestDocument(http, dest, info.get());
  if (sending == HTTP_STATUS_CONTINUE && !failed(finished)) return receipt;
  // A service that broke off, or a stop, is not asked anything more: a scheduler does not
  // print a job whose document was cut off.
  connection.throwIfCut();
  connection.progress();
  cups().cupsCancelDestJob(http, dest, receipt.jobId);
  if (failed(finished)) connection.fail(finished, receipt.queue);
  throw QueueFailure("Print queue " + receipt.queue +
                     " did not take the sheet: " + cups().httpStatus(sending));
}

std::string checkQueue(const QueueTarget& target, const StopProbe& stopRequested,
                       const QueueBounds& bounds) {
  try {
    prepare();
    PipeSignalHeld pipeSignalHeld;
    Connection connection(stopRequested, bounds);
    const std::unique_ptr<FoundQueue> found = findQueue(connection, target);
    if (!found->accepting) {
      return "Print queue " + found->name() + " is not accepting jobs";
    }
    return {};
  } catch (const QueueFailure& failure) {
    return failure.what();
  }
}

}  // namespace tabulon
