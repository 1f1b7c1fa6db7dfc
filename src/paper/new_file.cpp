#include "paper/new_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tabulon {
namespace {

namespace fs = std::filesystem;

// The name as a user would type it: "sheet-417.pdf" rather than "./sheet-417.pdf".
fs::path joined(const fs::path& folder, const std::string& name) {
  return (folder / name).lexically_normal();
}

class TempFile {
 public:
  // target is the file the bytes are for, named in any error.
  TempFile(const fs::path& folder, const std::string& name, fs::path target)
      : target_(std::move(target)) {
    const std::string prefix = "." + name + "." + std::to_string(::getpid()) + "-";
    for (int n = 0;; ++n) {
      path_ = joined(folder, prefix + std::to_string(n) + ".tmp");
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
      if (fd_ >= 0) return;
      if (errno != EEXIST || n == 1000) {
        const int error = errno;
        path_.clear();
        throw FileWriteError(error, target_.string());
      }
    }
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Writes everything and closes the file; returns what identifies it on disk.
  struct stat write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        fail(errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    struct stat identity {};
    if (::fstat(fd_, &identity) != 0) fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
    return identity;
  }
  const fs::path& path() const { return path_; }
  // The file now goes by its final name; nothing is left to remove.
  void placed() { path_.clear(); }

 private:
  [[noreturn]] void fail(int error) { throw FileWriteError(error, target_.string()); }

  fs::path target_;
  fs::path path_;
  int fd_ = -1;
};

// 0 when the file now has the name, EEXIST when the name is taken, else the errno.
int placeWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // A file system without that rename: a hard link never replaces anything either.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno != EPERM && errno != ENOTSUP) return errno;
  // Nor hard links (FAT): claim the name with an empty file, then rename over the claim.
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  ::close(fd);
  if (::rename(from.c_str(), to.c_str()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    return error;
  }
  return 0;
}

struct Placed {
  fs::path path;
  struct stat identity;
};

Placed placeNew(const fs::path& folder, std::string_view stem, std::string_view extension,
                std::string_view bytes) {
  const std::string first = std::string(stem) + std::string(extension);
  TempFile temp(folder, first, joined(folder, first));
  const struct stat identity = temp.write(bytes);
  for (int n = 1; n <= 9999; ++n) {
    const fs::path target = joined(
        folder,
        n == 1 ? first : std::string(stem) + "-" + std::to_string(n) + std::string(extension));
    const int error = placeWithoutReplacing(temp.path(), target);
    if (error == 0) {
      temp.placed();
      return {target, identity};
    }
    if (error != EEXIST) throw FileWriteError(error, target.string());
  }
  throw FileWriteError(EEXIST, joined(folder, first).string());
}

}  // namespace

FileWriteError::FileWriteError(int error, std::string path)
    : std::runtime_error("cannot write " + path + ": " + fileFailureReason(error)),
      error_(error),
      path_(std::move(path)) {}

std::string fileFailureReason(int error) {
  switch (error) {
    case ENOSPC:
    case EFBIG:
      return "disk full";
    case EDQUOT:
      return "disk quota exceeded";
    case EACCES:
    case EPERM:
      return "folder not writable";
    case EROFS:
      return "read-only disk";
    case ENOENT:
    case ENOTDIR:
      return "no such folder";
    case EISDIR:
      return "a folder has that name";
    case EEXIST:
      return "every free name is taken";
    default: {
      std::string text = std::strerror(error);
      if (!text.empty()) text[0] = static_cast<char>(std::tolower(text[0]));
      return text;
    }
  }
}

fs::path saveNewFile(const fs::path& folder, std::string_view stem, std::string_view extension,
                     std::string_view bytes) {
  return placeNew(folder, stem, extension, bytes).path;
}

void OwnFile::save(std::string_view bytes) {
  struct stat now {};
  const bool ours = !path_.empty() && ::stat(path_.c_str(), &now) == 0 && now.st_dev == device_ &&
                    now.st_ino == inode_;
  if (ours) {
    const fs::path folder = path_.parent_path();
    TempFile temp(folder, path_.filename().string(), path_);
    const struct stat identity = temp.write(bytes);
    if (::rename(temp.path().c_str(), path_.c_str()) != 0)
      throw FileWriteError(errno, path_.string());
    temp.placed();
    device_ = identity.st_dev;
    inode_ = identity.st_ino;
    return;
  }
  if (wanted_.filename().empty()) throw FileWriteError(EISDIR, wanted_.string());
  const Placed placed =
      placeNew(wanted_.parent_path(), wanted_.stem().string(), wanted_.extension().string(), bytes);
  path_ = placed.path;
  device_ = placed.identity.st_dev;
  inode_ = placed.identity.st_ino;
}

}  // namespace tabulon
