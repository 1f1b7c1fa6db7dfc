#include "platform/raw_file_port.hpp"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

#include "devices/errors.hpp"

namespace tabulon {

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
    default:
      return "Device fault";
  }
}

RawFilePort::~RawFilePort() {
  if (fd_ >= 0) ::close(fd_);
}

void RawFilePort::write(std::string_view bytes) {
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0) throw FatalError(printerErrorMessage(errno), "opening printer " + path_);
  }
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw FatalError(printerErrorMessage(errno), "printing to " + path_);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace tabulon
