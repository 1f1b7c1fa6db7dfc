// The site file reader over any bytes: it never fails, the site line is its last item, a
// line end, comma or outer blank is inside an item only when the item was quoted, a line
// feed outside quotes that ends no line changes nothing, and any list of items written out
// as a site file reads back as the same list.
//   "a,\"b,c\"\r\n" -> "a", "b,c"        ("x", " y ") written -> "x\r\" y \"" -> same

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/errors.hpp"
#include "devices/site_file.hpp"
#include "property.hpp"

namespace tabulon::fuzz {
namespace {

class BytesSiteFile : public SiteFile {
 public:
  explicit BytesSiteFile(std::optional<std::string> bytes) : bytes_(std::move(bytes)) {}
  std::optional<std::string> read() override { return bytes_; }

 private:
  std::optional<std::string> bytes_;
};

std::string listed(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += shown(item) + " ";
  return out;
}

bool needsQuotes(std::string_view item) {
  return item.empty() || item.front() == ' ' || item.back() == ' ' || item.front() == '"' ||
         item.find_first_of(",\r\n") != std::string_view::npos;
}

void checkRawBytes(std::string_view bytes) {
  const std::vector<std::string> items = siteItems(bytes);
  const std::string context = "bytes " + shown(bytes) + " items " + listed(items);

  BytesSiteFile file{std::string(bytes)};
  const std::string line = readSiteLine(file);
  expectProperty(line == (items.empty() ? std::string() : items.back()),
                 "the site line is the last item", context + " line " + shown(line));
  expectProperty(siteTextOf(line) == (line.size() > 8 ? line.substr(8) : std::string()),
                 "the site text starts at the ninth character", context);

  for (const auto& item : items) {
    if (!needsQuotes(item) || item.empty()) continue;
    // Only a quoted item keeps separators and outer blanks: it follows a quote in the file.
    expectProperty(bytes.find("\"" + item) != std::string_view::npos,
                   "a separator or outer blank is kept only inside quotes",
                   context + " item " + shown(item));
  }
  if (bytes.find('"') == std::string_view::npos) {
    std::size_t separators = 0;
    for (const char c : bytes) separators += c == ',' || c == '\r';
    expectProperty(items.size() <= separators + 1, "at most one item per separator", context);
    // Outside quotes a line feed counts only as the end of a carriage return's line.
    std::string withoutLineFeeds;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] != '\n' || (i > 0 && bytes[i - 1] == '\r')) withoutLineFeeds += bytes[i];
    }
    const std::vector<std::string> again = siteItems(withoutLineFeeds);
    expectProperty(again == items, "a line feed that ends no line is dropped",
                   context + "\n  without line feeds " + listed(again));
  }
}

// The input split at NUL bytes is a list of items; written out with a mix of separators
// and quotes where an item needs them, the reader must give the list back.
void checkWrittenItems(std::string_view input) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = input.find('\0', start);
    items.emplace_back(input.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  static const char* const kSeparators[] = {",", "\r\n", "\r", " , ", "  \r\n"};
  std::string file;
  for (std::size_t k = 0; k < items.size(); ++k) {
    std::string& item = items[k];
    if (needsQuotes(item)) {
      // A quoted item runs to the next quote: it cannot hold one.
      std::erase(item, '"');
      file += "\"" + item + "\"";
    } else {
      file += item;
    }
    const std::size_t choice = (k + item.size()) % 6;
    if (k + 1 < items.size()) {
      file += kSeparators[choice % 5];
    } else if (choice % 2 == 0) {
      file += "\r\n";  // a line end after the last item adds no item
    }
  }
  const std::vector<std::string> read = siteItems(file);
  expectProperty(
      read == items, "written items read back",
      "file " + shown(file) + "\n  wrote " + listed(items) + "\n  read  " + listed(read));
}

}  // namespace
}  // namespace tabulon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tabulon::fuzz::checkRawBytes(bytes);
  tabulon::fuzz::checkWrittenItems(bytes);
  return 0;
}
