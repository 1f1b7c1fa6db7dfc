#include "platform/raw_file_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>

#include "devices/errors.hpp"

namespace tabulon {
namespace {

// The longest the port waits before it runs whileWaiting again.
constexpr int kSliceMs = 100;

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
    default:
      return "Device fault";
  }
}

RawFilePort::~RawFilePort() {
  if (fd_ >= 0) ::close(fd_);
}

void RawFilePort::open() {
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

void RawFilePort::write(std::string_view bytes) {
  if (fd_ < 0) open();
  double lastByteSeconds = nowSeconds();
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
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

void RawFilePort::endJob() {
  if (fd_ < 0 || !regularFile_) return;
  while (::fsync(fd_) != 0) {
    if (errno != EINTR)
      throw FatalError(printerErrorMessage(errno), "ending the sheet on " + path_);
    if (waiting_.whileWaiting) waiting_.whileWaiting();
  }
}

}  // namespace tabulon
