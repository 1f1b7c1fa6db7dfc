#include "platform/raw_file_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

#include "devices/errors.hpp"

namespace tabulon {
namespace {

// The longest the port waits before it runs whileWaiting again.
constexpr int kSliceMs = 100;
// Standard output stays blocking (its flags are shared with whoever else writes to it), so
// it takes at most this much after poll says it is ready: a pipe then takes it at once.
constexpr std::size_t kBlockingChunk = PIPE_BUF;

double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool isFifo(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace

std::string printerErrorMessage(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return "Path not found";
    case EACCES:
    case EPERM:
    case EROFS:
      return "Permission denied";
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "Disk full";
    case EISDIR:
      return "Path/File access error";
    case ENXIO:
    case ENODEV:
      return "Device unavailable";
    case ETIMEDOUT:
      return "Device timeout";
    case ELOOP:
      return "Symbolic link loop";
    default:
      return "Device fault";
  }
}

RawFilePort::~RawFilePort() {
  if (fd_ >= 0 && ownFd_) ::close(fd_);
}

void RawFilePort::open() {
  if (path_ == "-") {
    fd_ = STDOUT_FILENO;
    ownFd_ = false;
    struct stat info {};
    if (::fstat(fd_, &info) != 0) throw FatalError(printerErrorMessage(errno), "printing to -");
    regularFile_ = S_ISREG(info.st_mode);
    return;
  }
  // Non-blocking, so that neither the open nor a write can hang the program: a FIFO
  // without a reader fails the open with ENXIO, a full pipe or busy device a write with
  // EAGAIN, and the port waits for those in slices it controls.
  const double since = nowSeconds();
  for (;;) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                 0666);
    if (fd_ >= 0) break;
    const int error = errno;
    if (error != EINTR && !(error == ENXIO && isFifo(path_))) {
      throw FatalError(printerErrorMessage(error), "opening printer " + path_);
    }
    if (waiting_.whileWaiting) waiting_.whileWaiting();
    checkTimeout(since, "opening printer ");
    ::poll(nullptr, 0, kSliceMs);
  }
  struct stat info {};
  regularFile_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
}

void RawFilePort::beginJob(const PrintJobInfo& info) {
  job_ = info;
  sheet_.clear();
  failure_.reset();
  stoppedBy_ = 0;
}

void RawFilePort::write(std::string_view bytes) {
  if (!job_ || !keepSheet_) return send(bytes);
  sheet_.append(bytes);
  if (failure_ || stoppedBy_ != 0) return;
  try {
    send(bytes);
  } catch (const FatalError& failure) {
    // The rest of the sheet is gathered, so that it is kept whole.
    failure_ = failure;
  } catch (const HostStopped& stopped) {
    stoppedBy_ = stopped.signal;
  }
}

bool RawFilePort::failed() {
  if (!job_ || !keepSheet_) return false;
  if (failure_ || stoppedBy_ != 0) return true;
  if (fd_ < 0 || regularFile_) return false;
  // A pipe whose reader has gone: the bytes waiting in it will never be printed.
  pollfd port{fd_, POLLOUT, 0};
  if (::poll(&port, 1, 0) == 1 && (port.revents & (POLLERR | POLLHUP)) != 0) {
    failure_ = FatalError("Device fault", "printing to " + path_);
  }
  return failure_.has_value();
}

void RawFilePort::endJob() {
  if (const int signal = std::exchange(stoppedBy_, 0)) {
    std::string number = job_->sheetNumber;
    number.erase(0, number.find_first_not_of(' '));
    try {
      keptOnStop_.emplace(number.substr(0, number.find_last_not_of(' ') + 1),
                          keepSheet_(sheet_, *job_));
    } catch (const std::exception&) {
      // Nothing more can be done for it on the way out.
    }
    job_.reset();
    sheet_.clear();
    failure_.reset();
    throw HostStopped{signal};
  }
  if (!failure_ && fd_ >= 0 && regularFile_) {
    try {
      sync();
    } catch (const FatalError& failure) {
      if (!job_ || !keepSheet_) throw;
      failure_ = failure;
    }
  }
  if (!failure_) {
    job_.reset();
    sheet_.clear();
    return;
  }
  const FatalError failure = *failure_;
  const std::string kept = keep();
  job_.reset();
  sheet_.clear();
  failure_.reset();
  throw FatalError(std::string(failure.what()) + "; " + kept, failure.where());
}

std::string RawFilePort::keep() const {
  // " 417" as the sheet is called in a message: "417".
  const std::string& text = job_->sheetNumber;
  const std::size_t first = text.find_first_not_of(' ');
  const std::string number =
      first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') + 1 - first);
  const std::string sheet = number.empty() ? "sheet" : "sheet " + number;
  try {
    return sheet + " kept as " + keepSheet_(sheet_, *job_);
  } catch (const std::exception& error) {
    return sheet + " not kept: " + error.what();
  }
}

void RawFilePort::send(std::string_view bytes) {
  if (fd_ < 0) open();
  double lastByteSeconds = nowSeconds();
  while (!bytes.empty()) {
    if (!ownFd_) waitUntilWritable(lastByteSeconds);
    const std::size_t size = ownFd_ ? bytes.size() : std::min(bytes.size(), kBlockingChunk);
    const ssize_t written = ::write(fd_, bytes.data(), size);
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      lastByteSeconds = nowSeconds();
      continue;
    }
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      throw FatalError(printerErrorMessage(errno), "printing to " + path_);
    }
    waitUntilWritable(lastByteSeconds);
  }
}

void RawFilePort::waitUntilWritable(double sinceSeconds) {
  for (;;) {
    if (waiting_.whileWaiting) waiting_.whileWaiting();
    checkTimeout(sinceSeconds, "printing to ");
    const double leftMs = (waiting_.timeoutSeconds - (nowSeconds() - sinceSeconds)) * 1000.0;
    pollfd port{fd_, POLLOUT, 0};
    const int ready = ::poll(&port, 1, std::clamp(static_cast<int>(leftMs) + 1, 1, kSliceMs));
    // Ready to take bytes, or broken: the next write takes them or names the failure.
    if (ready > 0) return;
    if (ready < 0 && errno != EINTR) {
      throw FatalError(printerErrorMessage(errno), "printing to " + path_);
    }
  }
}

void RawFilePort::checkTimeout(double sinceSeconds, const char* doing) const {
  if (nowSeconds() - sinceSeconds >= waiting_.timeoutSeconds) {
    throw FatalError("Device timeout", doing + path_);
  }
}

void RawFilePort::sync() {
  while (::fsync(fd_) != 0) {
    if (errno != EINTR)
      throw FatalError(printerErrorMessage(errno), "ending the sheet on " + path_);
    if (waiting_.whileWaiting) waiting_.whileWaiting();
  }
}

}  // namespace tabulon
