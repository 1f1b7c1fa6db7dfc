#include "lang/catalogue.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace tabulon {
namespace {

// A compiled gettext catalogue: each original text (a plural's two texts joined by a NUL) and
// its translation (a plural's forms joined by NULs).
using Catalogue = std::unordered_map<std::string, std::string>;

std::vector<std::filesystem::path> catalogueFolders() {
  std::vector<std::filesystem::path> folders;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
  if (!error) folders.push_back(self.parent_path().parent_path() / "share" / "locale");
  folders.emplace_back(TABULON_BUILD_LOCALEDIR);
  folders.emplace_back(TABULON_INSTALL_LOCALEDIR);
  return folders;
}

std::filesystem::path findCatalogue(Language language) {
  if (language == Language::English) return {};
  for (const std::filesystem::path& folder : catalogueFolders()) {
    const auto file = folder / languageCode(language) / "LC_MESSAGES" / "tabulon.mo";
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return {};
}

// The .mo format: a magic number saying the byte order, a revision, the count of texts, and
// the offsets of two tables of (length, offset) pairs, the originals' and the translations'.
// A damaged file gives what could be read of it, and a text never read stays in English.
Catalogue readCatalogue(const std::filesystem::path& file) {
  Catalogue catalogue;
  if (file.empty()) return catalogue;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.size() < 20) return catalogue;
  const auto word = [&](std::size_t at, bool swapped) -> std::uint32_t {
    if (at + 4 > bytes.size()) return 0;
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return swapped ? __builtin_bswap32(value) : value;
  };
  constexpr std::uint32_t kMagic = 0x950412de;
  bool swapped = false;
  if (word(0, false) != kMagic) {
    if (word(0, true) != kMagic) return catalogue;
    swapped = true;
  }
  const std::uint32_t count = word(8, swapped);
  const std::uint32_t originals = word(12, swapped);
  const std::uint32_t translations = word(16, swapped);
  const auto text = [&](std::uint32_t table, std::uint32_t k) -> std::string_view {
    const std::size_t entry = table + 8 * static_cast<std::size_t>(k);
    const std::size_t length = word(entry, swapped);
    const std::size_t offset = word(entry + 4, swapped);
    if (offset > bytes.size() || length > bytes.size() - offset) return {};
    return std::string_view(bytes).substr(offset, length);
  };
  for (std::uint32_t k = 0; k < count && k < bytes.size() / 8; ++k) {
    const std::string_view original = text(originals, k);
    const std::string_view translation = text(translations, k);
    if (original.empty() || translation.empty()) continue;  // the catalogue's own header
    catalogue.emplace(original, translation);
  }
  return catalogue;
}

const Catalogue& catalogueOf(Language language) {
  // Read once, the first time any thread asks; read-only from then on.
  static const std::array<Catalogue, std::size(kLanguages)> catalogues = [] {
    std::array<Catalogue, std::size(kLanguages)> read;
    for (Language l : kLanguages)
      read[static_cast<std::size_t>(l)] = readCatalogue(findCatalogue(l));
    return read;
  }();
  return catalogues[static_cast<std::size_t>(language)];
}

// Which of a plural's forms a count takes. French says "1 problème", "0 problème"; the others
// use the singular for one alone. (The same rules stand in each .po file's Plural-Forms.)
std::size_t pluralForm(Language language, unsigned long count) {
  return language == Language::French ? (count > 1 ? 1 : 0) : (count != 1 ? 1 : 0);
}

}  // namespace

std::string tr(Language language, const char* text) {
  const Catalogue& catalogue = catalogueOf(language);
  const auto found = catalogue.find(text);
  return found == catalogue.end() ? std::string(text) : found->second;
}

std::string trn(Language language, const char* singular, const char* plural, unsigned long count) {
  const Catalogue& catalogue = catalogueOf(language);
  const auto found = catalogue.find(std::string(singular) + '\0' + plural);
  const std::size_t form = pluralForm(language, count);
  if (found == catalogue.end()) return form == 0 ? singular : plural;
  std::string_view forms = found->second;
  for (std::size_t k = 0; k < form && forms.find('\0') != std::string_view::npos; ++k) {
    forms.remove_prefix(forms.find('\0') + 1);
  }
  return std::string(forms.substr(0, forms.find('\0')));
}

std::string filled(const std::string& pattern, std::initializer_list<std::string> values) {
  // One pass over the pattern, so a value is never read as a placeholder itself.
  std::string out;
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const std::size_t close = pattern[at] == '{' ? pattern.find('}', at) : std::string::npos;
    if (close != std::string::npos && close > at + 1 &&
        pattern.find_first_not_of("0123456789", at + 1) == close) {
      const auto k = std::stoul(pattern.substr(at + 1, close - at - 1));
      if (k < values.size()) {
        out += values.begin()[k];
        at = close;
        continue;
      }
    }
    out += pattern[at];
  }
  return out;
}

std::filesystem::path catalogueFile(Language language) {
  return findCatalogue(language);
}

}  // namespace tabulon
