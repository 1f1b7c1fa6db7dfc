#pragma once
// CDE.DAT from disk: the current folder first, then the data folders of the installed
// program (the sample that ships with it).

#include <string>
#include <vector>

#include "devices/site_file.hpp"

namespace tabulon {

class DiskSiteFile : public SiteFile {
 public:
  explicit DiskSiteFile(std::vector<std::string> folders) : folders_(std::move(folders)) {}
  std::optional<std::string> read() override;

 private:
  std::vector<std::string> folders_;
};

// ".", then the data folders found beside the program at programPath.
std::vector<std::string> siteFileFolders(const std::string& programPath);

}  // namespace tabulon
