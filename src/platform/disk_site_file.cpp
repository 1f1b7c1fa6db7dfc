/*
 * Finds and reads CDE.DAT. read walks the folders in order and lets lstat decide whether a folder
 * is passed over. readRegularFile then opens the name, checks that what it opened is a regular
 * file, and reads it whole. Every failure becomes a FatalError carrying a message from
 * siteFileErrorMessage and the path being read.
 */
#include "platform/disk_site_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>

#include "devices/errors.hpp"

namespace tabulon {
namespace {

[[noreturn]] void fail(const std::string& message, const std::string& path) {
  throw FatalError(message, "reading " + path);
}

std::string readRegularFile(const std::string& path) {
  // Non-blocking, so that a FIFO or a device by that name cannot hold the program up
  // before its title; the type is checked on what was opened, not on the name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) fail(siteFileErrorMessage(errno), path);
  struct stat info {};
  // The type is checked with fstat on the open descriptor, not stat on the name, so it describes
  // the very file that will be read; a folder, FIFO or device gives the generic access error.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    fail("Path/File access error", path);
  }
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      fail(siteFileErrorMessage(error), path);
    }
  }
  ::close(fd);
  return bytes;
}

}  // namespace

std::string siteFileErrorMessage(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "Permission denied";
    case ENOENT:
      return "File not found";
    case EIO:
      return "Device I/O error";
    default:
      return "Path/File access error";
  }
}

std::optional<std::string> DiskSiteFile::read() {
  for (const std::string& folder : folders_) {
    const std::string path = (std::filesystem::path(folder) / "CDE.DAT").string();
    struct stat entry {};
    // lstat does not follow a symbolic link, so a dangling link counts as present: the search
    // stops there and the open then fails as "File not found".
    if (::lstat(path.c_str(), &entry) != 0) {
      // Nothing by that name here (or the folder is not one): look in the next folder.
      if (errno == ENOENT || errno == ENOTDIR) continue;
      fail(siteFileErrorMessage(errno), path);
    }
    return readRegularFile(path);
  }
  return std::nullopt;
}

std::string DiskSiteFile::lookedIn() const {
  std::string text;
  for (const std::string& folder : folders_) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(folder, error);
    std::string shown = error ? folder : absolute.lexically_normal().string();
    // absolute(".") normalizes to the current folder with a trailing slash, e.g. /home/ann/; the
    // slash is dropped, while a root "/" of size 1 is kept.
    if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
    text += (text.empty() ? "" : ", ") + shown;
  }
  return text;
}

std::vector<std::string> siteFileFolders(const std::string& programPath) {
  std::vector<std::string> folders = {"."};
  std::error_code error;
  // canonical resolves symbolic links, so a linked /usr/bin/tabulon that resolves to
  // /opt/t/bin/tabulon searches /opt/t/bin/data, then /opt/t/share/tabulon. When resolving fails,
  // only "." is searched.
  const auto program = std::filesystem::canonical(programPath, error);
  if (!error) {
    const auto dir = program.parent_path();
    folders.push_back((dir / "data").string());
    folders.push_back((dir.parent_path() / "share" / "tabulon").string());
  }
  return folders;
}

}  // namespace tabulon
