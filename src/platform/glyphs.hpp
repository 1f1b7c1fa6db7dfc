#pragma once
// What the terminal draws for each screen character: its Unicode form when the terminal's
// character set can show it, else the closest stand-in that set has, so that rules and
// the division sign never come out blank.
//   UTF-8:    220 -> U+2584 (lower half block)   223 -> U+2580   246 -> U+00F7
//   Latin-1:  220 -> '_'                         223 -> U+00AF   246 -> U+00F7
//   ASCII:    220 -> '_'                         223 -> '-'      246 -> '/'

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tabulon {

class GlyphTable {
 public:
  // showable tells whether the terminal's character set has a character.
  explicit GlyphTable(const std::function<bool(char32_t)>& showable);

  char32_t operator[](std::uint8_t code) const { return glyphs_[code]; }

 private:
  std::array<char32_t, 256> glyphs_{};
};

// Whether the character set of the current LC_CTYPE locale has ch.
bool localeCanShow(char32_t ch);
// ch in the bytes of that character set; "?" when the set does not have it.
std::string localeBytes(char32_t ch);

}  // namespace tabulon
