#include "platform/disk_site_file.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tabulon {

std::optional<std::string> DiskSiteFile::read() {
  for (const std::string& folder : folders_) {
    std::ifstream in(std::filesystem::path(folder) / "CDE.DAT", std::ios::binary);
    if (!in) continue;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return std::nullopt;
}

std::vector<std::string> siteFileFolders(const std::string& programPath) {
  std::vector<std::string> folders = {"."};
  std::error_code error;
  const auto program = std::filesystem::canonical(programPath, error);
  if (!error) {
    const auto dir = program.parent_path();
    folders.push_back((dir / "data").string());
    folders.push_back((dir.parent_path() / "share" / "tabulon").string());
  }
  return folders;
}

}  // namespace tabulon
