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
#include <span>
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

// A piece of a file being written: bytes in memory, or `length` bytes of another open file from
// `offset` on, which the kernel copies without bringing them into memory.
struct FilePiece {
  std::string_view bytes;
  int fd = -1;
  off_t offset = 0;
  std::size_t length = 0;
};

// Returns the path written: folder joined with the name, "./" left out.
std::filesystem::path saveNewFile(const std::filesystem::path& folder, std::string_view stem,
                                  std::string_view extension, std::string_view bytes);

// A worksheet and its answer key saved as one pair: both names are chosen together, the key's
// from the worksheet's (sheet-417-2.pdf, sheet-417-2-key.pdf), and both must be free. Both files
// are written whole before either takes its name, and the key takes its name first, so a
// worksheet is never on disk without its key; a key alone, after a crash, is harmless.
struct SavedPair {
  std::filesystem::path sheets;
  std::filesystem::path keys;
};

// The key's name for a worksheet's: keyPathOf("class-2.pdf", "-keys") is "class-2-keys.pdf".
std::filesystem::path keyPathOf(const std::filesystem::path& path, std::string_view keySuffix);

SavedPair saveNewPair(const std::filesystem::path& folder, std::string_view stem,
                      std::string_view keySuffix, std::string_view extension,
                      std::string_view sheets, std::string_view keys);

// When a file was last seen as ours: a file put in its place may get its freed inode number,
// never its change time.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};
  static FileStamp of(const std::filesystem::path& path);
  bool operator==(const FileStamp& other) const;
};

// A file this program keeps rewriting, such as one PDF for every sheet of a run. The first
// save takes a free name as saveNewFile does; each later one replaces that file whole. When
// the file was since replaced by someone else's, the next save takes a new free name.
class OwnFile {
 public:
  explicit OwnFile(std::filesystem::path wanted) : wanted_(std::move(wanted)) {}
  void save(std::string_view bytes);
  // The file as pieces written one after another.
  void save(std::span<const FilePiece> pieces);
  // Empty until the first save.
  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& wanted() const { return wanted_; }

 private:
  std::filesystem::path wanted_;
  std::filesystem::path path_;
  FileStamp stamp_;
};

// A pair of files this program keeps rewriting: the worksheets of a set and their keys beside
// them. The first save chooses both names as saveNewPair does; each later one replaces the
// keys' file first, then the worksheets', so the keys on disk always cover the worksheets on
// disk. When either file was since replaced by someone else's, the next save chooses a new
// pair. A save without keys (no sheet so far has one) writes the worksheets alone, under a name
// whose key name was free.
class OwnFilePair {
 public:
  OwnFilePair(std::filesystem::path wanted, std::string keySuffix);
  void save(std::string_view sheets, std::string_view keys);
  // Each file as pieces written one after another; no pieces for the keys is none.
  void save(std::span<const FilePiece> sheets, std::span<const FilePiece> keys);
  // Empty until the first save.
  const std::filesystem::path& path() const { return path_; }
  // The keys' file, or the name it will take.
  std::filesystem::path keysPath() const;
  const std::filesystem::path& wanted() const { return wanted_; }

 private:
  std::filesystem::path wanted_;
  std::string keySuffix_;
  std::filesystem::path path_;
  FileStamp stamp_;
  bool keysSaved_ = false;
  FileStamp keysStamp_;
};

}  // namespace tabulon
