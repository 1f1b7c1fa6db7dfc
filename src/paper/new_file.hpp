#pragma once
// Files that appear whole or not at all and never take the place of one already there.
// The bytes go to a hidden temporary file in the same folder, which then takes the first
// free name of stem.ext, stem-2.ext, stem-3.ext and so on without replacing anything, even
// a file that appears meanwhile. The temporary file is removed on any failure, and when
// the write is abandoned (an exception unwinding through it).
// Example: saveNewFile("out", "sheet-417", ".pdf", pdf) writes out/sheet-417.pdf, or
// out/sheet-417-2.pdf when out/sheet-417.pdf is taken.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tabulon {

// A file that could not be written: the errno value and the file it was for.
class FileWriteError : public std::runtime_error {
 public:
  FileWriteError(int error, std::string path);
  int error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  int error_;
  std::string path_;
};

// The reason in plain words: "disk full", "folder not writable", "no such folder".
std::string fileFailureReason(int error);

// Returns the path written: folder joined with the name, "./" left out.
std::filesystem::path saveNewFile(const std::filesystem::path& folder, std::string_view stem,
                                  std::string_view extension, std::string_view bytes);

// A file this program keeps rewriting, such as one PDF for every sheet of a run. The first
// save takes a free name as saveNewFile does; each later one replaces that file whole. When
// the file was since replaced by someone else's, the next save takes a new free name.
class OwnFile {
 public:
  explicit OwnFile(std::filesystem::path wanted) : wanted_(std::move(wanted)) {}
  void save(std::string_view bytes);
  // Empty until the first save.
  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& wanted() const { return wanted_; }

 private:
  std::filesystem::path wanted_;
  std::filesystem::path path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  timespec changed_{};
};

}  // namespace tabulon
