#pragma once
// CDE.DAT from disk: the current folder first, then the data folders of the installed
// program (the sample that ships with it). A folder is passed over only when it has no
// CDE.DAT at all; a CDE.DAT that is there but cannot be read as a file ends the run, so
// that sheets never carry the sample's school in place of the user's own.
//   ./CDE.DAT missing, sample present       -> the sample
//   ./CDE.DAT unreadable                    -> "Permission denied"
//   ./CDE.DAT a folder, FIFO or device      -> "Path/File access error" (never waits)

#include <string>
#include <vector>

#include "devices/site_file.hpp"

namespace tabulon {

class DiskSiteFile : public SiteFile {
 public:
  explicit DiskSiteFile(std::vector<std::string> folders) : folders_(std::move(folders)) {}
  std::optional<std::string> read() override;
  // The folders, in the order they are looked in, "." as the folder it stands for.
  std::string lookedIn() const override;

 private:
  std::vector<std::string> folders_;
};

// ".", then the data folders found beside the program at programPath.
std::vector<std::string> siteFileFolders(const std::string& programPath);

// The message a user sees when CDE.DAT is there but cannot be read (errno value).
std::string siteFileErrorMessage(int error);

}  // namespace tabulon
