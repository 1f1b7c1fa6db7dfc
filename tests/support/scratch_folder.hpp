#pragma once
// A fresh folder under the temporary folder for a test's files, removed with everything in
// it when the test is done. Needs nothing of the program.

#include <filesystem>
#include <string>
#include <vector>

namespace tabulon::testing {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The names in the folder, sorted, hidden ones included.
  std::vector<std::string> names() const;

 private:
  std::filesystem::path path_;
};

}  // namespace tabulon::testing
