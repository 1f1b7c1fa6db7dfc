#include "platform/glyphs.hpp"

#include <climits>
#include <cwchar>
#include <string_view>

#include "devices/cp437.hpp"

namespace tabulon {
namespace {

// Stand-ins, closest first, for the characters the program draws with. Anything else
// the character set lacks shows as '?'.
std::u32string_view standIns(std::uint8_t code) {
  switch (code) {
    case 220:  // lower half block: a rule along the bottom of the cell
      return U"_";
    case 223:  // upper half block: a rule along the top (macron), else a plain rule
      return U"\u00AF-";
    case 246:  // division sign
      return U"/";
    default:
      return U"?";
  }
}

constexpr std::size_t kNotInSet = static_cast<std::size_t>(-1);

// ch in the locale's bytes: their count, or kNotInSet.
std::size_t encode(char32_t ch, char (&bytes)[MB_LEN_MAX]) {
  std::mbstate_t state{};
  return std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state);
}

}  // namespace

GlyphTable::GlyphTable(const std::function<bool(char32_t)>& showable) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    char32_t glyph = cp437ToUnicode(byte);
    if (!showable(glyph)) {
      for (char32_t standIn : standIns(byte)) {
        glyph = standIn;
        if (showable(standIn)) break;
      }
    }
    glyphs_[byte] = glyph;
  }
}

bool localeCanShow(char32_t ch) {
  char bytes[MB_LEN_MAX];
  return encode(ch, bytes) != kNotInSet;
}

std::string localeBytes(char32_t ch) {
  char bytes[MB_LEN_MAX];
  const std::size_t length = encode(ch, bytes);
  return length == kNotInSet ? "?" : std::string(bytes, length);
}

}  // namespace tabulon
