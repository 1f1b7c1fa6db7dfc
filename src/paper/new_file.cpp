#include "paper/new_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <span>

namespace tabulon {
namespace {

namespace fs = std::filesystem;

// The name as a user would type it: "sheet-417.pdf" rather than "./sheet-417.pdf".
fs::path joined(const fs::path& folder, const std::string& name) {
  return (folder / name).lexically_normal();
}

constexpr std::size_t kLongestName = 255;  // bytes in one name, on every Linux file system
constexpr int kMostTries = 1000;

// The process a hidden temporary name belongs to (".sheet-417.pdf.1234-0.tmp" is 1234's),
// or 0 when the name is not one of ours.
pid_t temporaryOwner(const std::string& name) {
  if (name.size() < 8 || name[0] != '.' || !name.ends_with(".tmp")) return 0;
  std::size_t at = name.size() - 4;
  const auto digitsBefore = [&name](std::size_t end) {
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1]))) --begin;
    return begin;
  };
  std::size_t begin = digitsBefore(at);
  if (begin == at || begin == 0 || name[begin - 1] != '-') return 0;
  at = begin - 1;
  begin = digitsBefore(at);
  if (begin == at || begin < 2 || name[begin - 1] != '.' || at - begin > 9) return 0;
  return static_cast<pid_t>(std::stol(name.substr(begin, at - begin)));
}

// A process killed between writing its temporary file and naming it leaves the file
// behind. The first write into a folder removes those of processes that are gone; one
// that still runs (or that this user may not signal) keeps its own.
void removeLeftovers(const fs::path& folder) {
  static std::set<fs::path> cleaned;
  std::error_code error;
  const fs::path key = fs::absolute(folder, error).lexically_normal();
  if (error || !cleaned.insert(key).second) return;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const pid_t owner = temporaryOwner(entry.path().filename().string());
    if (owner <= 0 || owner == ::getpid() || !entry.is_regular_file(error)) continue;
    if (::kill(owner, 0) != 0 && errno == ESRCH) ::unlink(entry.path().c_str());
  }
}

// The temporary name's own part, cut short when the name is long so that the whole
// temporary name stays within the limit.
std::string temporaryPrefix(const std::string& name) {
  std::string pid = std::to_string(::getpid());
  const std::size_t room =
      kLongestName - 3 - pid.size() - std::to_string(kMostTries).size() - std::strlen(".tmp");
  std::string prefix(1, '.');
  prefix.append(name, 0, std::min(name.size(), room));
  prefix.append(1, '.').append(pid).append(1, '-');
  return prefix;
}

// Forces a folder's entries to the disk, so a renamed file keeps its name after a power cut.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems cannot sync a folder; the file itself already is on the disk.
  while (::fsync(fd) != 0 && errno == EINTR) {
  }
  ::close(fd);
}

class TempFile {
 public:
  // target is the file the bytes are for, named in any error.
  TempFile(const fs::path& folder, const std::string& name, fs::path target)
      : target_(std::move(target)) {
    removeLeftovers(folder.empty() ? fs::path(".") : folder);
    const std::string prefix = temporaryPrefix(name);
    for (int n = 0;; ++n) {
      path_ = joined(folder, prefix + std::to_string(n) + ".tmp");
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
      if (fd_ >= 0) return;
      if (errno != EEXIST || n == kMostTries) {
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

  // Writes everything, forces it to the disk and closes the file.
  void write(std::string_view bytes) {
    const FilePiece piece{bytes};
    write(std::span<const FilePiece>(&piece, 1));
  }
  void write(std::span<const FilePiece> pieces) {
    for (const FilePiece& piece : pieces) {
      if (piece.fd >= 0) {
        copyRange(piece);
        continue;
      }
      append(piece.bytes);
    }
    // On the disk before it takes its name, or a power cut could leave an empty file there.
    while (::fsync(fd_) != 0) {
      if (errno != EINTR) fail(errno);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
  }
  const fs::path& path() const { return path_; }
  // The file now goes by its final name; nothing is left to remove.
  void placed() { path_.clear(); }

 private:
  [[noreturn]] void fail(int error) { throw FileWriteError(error, target_.string()); }

  void append(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        fail(errno);
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  // Copied by the kernel; through a small buffer where it cannot (another file system).
  void copyRange(const FilePiece& piece) {
    off_t from = piece.offset;
    std::size_t left = piece.length;
    while (left > 0) {
      const ssize_t copied = ::copy_file_range(piece.fd, &from, fd_, nullptr, left, 0);
      if (copied > 0) {
        left -= static_cast<std::size_t>(copied);
        continue;
      }
      if (copied == 0) fail(EIO);
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) fail(errno);
      char buffer[1 << 16];
      while (left > 0) {
        const ssize_t got = ::pread(piece.fd, buffer, std::min(sizeof buffer, left), from);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) fail(got < 0 ? errno : EIO);
        from += got;
        left -= static_cast<std::size_t>(got);
        append(std::string_view(buffer, static_cast<std::size_t>(got)));
      }
    }
  }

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

std::string numbered(std::string_view stem, int n) {
  return n == 1 ? std::string(stem) : std::string(stem) + "-" + std::to_string(n);
}

fs::path placeNew(const fs::path& folder, std::string_view stem, std::string_view extension,
                  std::span<const FilePiece> bytes) {
  const std::string first = std::string(stem) + std::string(extension);
  TempFile temp(folder, first, joined(folder, first));
  temp.write(bytes);
  for (int n = 1; n <= 9999; ++n) {
    const fs::path target = joined(folder, numbered(stem, n) + std::string(extension));
    const int error = placeWithoutReplacing(temp.path(), target);
    if (error == 0) {
      temp.placed();
      syncFolder(folder);
      return target;
    }
    if (error != EEXIST) throw FileWriteError(error, target.string());
  }
  throw FileWriteError(EEXIST, joined(folder, first).string());
}

bool nameTaken(const fs::path& path) {
  struct stat there {};
  return ::lstat(path.c_str(), &there) == 0;
}

// Gives a written worksheet and its written key (when keys is given) the first numbered pair of
// names that are both free, the key first, each name forced to the disk before the next.
SavedPair placePair(const fs::path& folder, std::string_view stem, std::string_view keySuffix,
                    std::string_view extension, TempFile& sheets, TempFile* keys) {
  for (int n = 1; n <= 9999; ++n) {
    const std::string name = numbered(stem, n);
    const SavedPair pair{joined(folder, name + std::string(extension)),
                         joined(folder, name + std::string(keySuffix) + std::string(extension))};
    if (nameTaken(pair.sheets)) continue;
    if (keys == nullptr) {
      if (nameTaken(pair.keys)) continue;
    } else {
      const int error = placeWithoutReplacing(keys->path(), pair.keys);
      if (error == EEXIST) continue;
      if (error != 0) throw FileWriteError(error, pair.keys.string());
      syncFolder(folder);
    }
    const int error = placeWithoutReplacing(sheets.path(), pair.sheets);
    if (error == 0) {
      if (keys != nullptr) keys->placed();
      sheets.placed();
      syncFolder(folder);
      return pair;
    }
    // The worksheet's name was taken meanwhile, or cannot be had: its key gives its own back.
    if (keys != nullptr && ::rename(pair.keys.c_str(), keys->path().c_str()) != 0) {
      ::unlink(pair.keys.c_str());
      keys->placed();
    }
    if (error != EEXIST) throw FileWriteError(error, pair.sheets.string());
  }
  throw FileWriteError(EEXIST, joined(folder, std::string(stem) + std::string(extension)).string());
}

// Replaces a file of ours whole.
void replaceWhole(TempFile& temp, const fs::path& path) {
  if (::rename(temp.path().c_str(), path.c_str()) != 0) throw FileWriteError(errno, path.string());
  temp.placed();
  syncFolder(path.parent_path());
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
  const FilePiece piece{bytes};
  return placeNew(folder, stem, extension, std::span<const FilePiece>(&piece, 1));
}

fs::path keyPathOf(const fs::path& path, std::string_view keySuffix) {
  fs::path keys = path;
  keys.replace_filename(path.stem().string() + std::string(keySuffix) + path.extension().string());
  return keys;
}

SavedPair saveNewPair(const fs::path& folder, std::string_view stem, std::string_view keySuffix,
                      std::string_view extension, std::string_view sheets, std::string_view keys) {
  const std::string first = std::string(stem) + std::string(extension);
  const std::string firstKey = std::string(stem) + std::string(keySuffix) + std::string(extension);
  TempFile sheetsTemp(folder, first, joined(folder, first));
  sheetsTemp.write(sheets);
  TempFile keysTemp(folder, firstKey, joined(folder, firstKey));
  keysTemp.write(keys);
  return placePair(folder, stem, keySuffix, extension, sheetsTemp, &keysTemp);
}

FileStamp FileStamp::of(const fs::path& path) {
  struct stat now {};
  if (::stat(path.c_str(), &now) != 0) return {};
  return {now.st_dev, now.st_ino, now.st_ctim};
}

bool FileStamp::operator==(const FileStamp& other) const {
  return device == other.device && inode == other.inode && changed.tv_sec == other.changed.tv_sec &&
         changed.tv_nsec == other.changed.tv_nsec && inode != 0;
}

void OwnFile::save(std::string_view bytes) {
  const FilePiece piece{bytes};
  save(std::span<const FilePiece>(&piece, 1));
}

void OwnFile::save(std::span<const FilePiece> bytes) {
  const bool ours = !path_.empty() && FileStamp::of(path_) == stamp_;
  if (ours) {
    TempFile temp(path_.parent_path(), path_.filename().string(), path_);
    temp.write(bytes);
    replaceWhole(temp, path_);
  } else {
    if (wanted_.filename().empty()) throw FileWriteError(EISDIR, wanted_.string());
    path_ = placeNew(wanted_.parent_path(), wanted_.stem().string(), wanted_.extension().string(),
                     bytes);
  }
  stamp_ = FileStamp::of(path_);
}

OwnFilePair::OwnFilePair(fs::path wanted, std::string keySuffix)
    : wanted_(std::move(wanted)), keySuffix_(std::move(keySuffix)) {}

fs::path OwnFilePair::keysPath() const {
  return keyPathOf(path_.empty() ? wanted_ : path_, keySuffix_);
}

void OwnFilePair::save(std::string_view sheets, std::string_view keys) {
  const FilePiece sheetsPiece{sheets}, keysPiece{keys};
  save(std::span<const FilePiece>(&sheetsPiece, 1),
       std::span<const FilePiece>(&keysPiece, keys.empty() ? 0 : 1));
}

void OwnFilePair::save(std::span<const FilePiece> sheets, std::span<const FilePiece> keys) {
  bool ours = !path_.empty() && FileStamp::of(path_) == stamp_ &&
              (!keysSaved_ || FileStamp::of(keysPath()) == keysStamp_);
  if (!ours && wanted_.filename().empty()) throw FileWriteError(EISDIR, wanted_.string());
  const fs::path sheetsPath = ours ? path_ : wanted_;
  const fs::path keysTarget = keyPathOf(sheetsPath, keySuffix_);
  const fs::path folder = sheetsPath.parent_path();
  TempFile sheetsTemp(folder, sheetsPath.filename().string(), sheetsPath);
  sheetsTemp.write(sheets);
  std::optional<TempFile> keysTemp;
  if (!keys.empty()) {
    keysTemp.emplace(folder, keysTarget.filename().string(), keysTarget);
    keysTemp->write(keys);
  }
  if (ours && keysTemp) {
    if (keysSaved_) {
      replaceWhole(*keysTemp, keysTarget);
    } else if (const int error = placeWithoutReplacing(keysTemp->path(), keysTarget); error == 0) {
      keysTemp->placed();
      syncFolder(folder);
    } else if (error == EEXIST) {
      // Someone else's file took the keys' name: the pair moves to new names.
      ours = false;
    } else {
      throw FileWriteError(error, keysTarget.string());
    }
  }
  if (ours) {
    replaceWhole(sheetsTemp, path_);
  } else {
    path_ = placePair(wanted_.parent_path(), wanted_.stem().string(), keySuffix_,
                      wanted_.extension().string(), sheetsTemp, keysTemp ? &*keysTemp : nullptr)
                .sheets;
  }
  stamp_ = FileStamp::of(path_);
  keysSaved_ = (ours && keysSaved_) || keysTemp.has_value();
  if (keysSaved_) keysStamp_ = FileStamp::of(keysPath());
}

}  // namespace tabulon
