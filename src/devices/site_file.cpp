#include "devices/site_file.hpp"

#include "devices/errors.hpp"

namespace tabulon {

std::vector<std::string> siteItems(std::string_view bytes) {
  std::vector<std::string> items;
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  // Blanks in front of an item are skipped; a line feed that ends no line is dropped
  // wherever it stands, among those blanks too.
  auto skipBlanks = [&] {
    while (i < n && (bytes[i] == ' ' || bytes[i] == '\n')) ++i;
  };
  // Skips the line feed that belongs to a carriage return just read.
  auto skipLineEnd = [&] {
    if (i < n && bytes[i] == '\n') ++i;
  };
  while (i < n) {
    skipBlanks();
    if (i == n) {
      // Blanks only after the last item end: nothing more to read.
      break;
    }
    std::string item;
    if (bytes[i] == '"') {
      const auto close = bytes.find('"', i + 1);
      const std::size_t end = close == std::string_view::npos ? n : close;
      item.assign(bytes.substr(i + 1, end - i - 1));
      i = end == n ? n : end + 1;
      skipBlanks();
      if (i < n && bytes[i] == ',') {
        ++i;
      } else if (i < n && bytes[i] == '\r') {
        ++i;
        skipLineEnd();
      }
    } else {
      while (i < n && bytes[i] != ',' && bytes[i] != '\r') {
        if (bytes[i] != '\n') item.push_back(bytes[i]);
        ++i;
      }
      if (i < n) {
        const bool carriageReturn = bytes[i] == '\r';
        ++i;
        if (carriageReturn) skipLineEnd();
      }
      while (!item.empty() && item.back() == ' ') item.pop_back();
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::string readSiteLine(SiteFile& file) {
  const std::optional<std::string> bytes = file.read();
  if (!bytes) throw SiteFileMissing(file.lookedIn());
  std::vector<std::string> items = siteItems(*bytes);
  return items.empty() ? std::string() : std::move(items.back());
}

std::string SiteFileMissing::explained() const {
  return "no site file: CDE.DAT (the school's line at the head of each sheet) is " +
         (lookedIn_.empty() ? std::string("not there") : "in none of " + lookedIn_);
}

std::string siteTextOf(const std::string& siteLine) {
  return siteLine.size() > 8 ? siteLine.substr(8) : std::string();
}

}  // namespace tabulon
