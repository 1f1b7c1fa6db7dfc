#pragma once
// How numbers become text, on screen and paper alike, the same in every locale.
//
// plainNumberText: a sign place (blank or "-") and the magnitude; Singles round to 7
// significant digits and Doubles to 16, half away from zero on the exact stored value:
//   0.25 -> " .25", 12345678 (Single) -> " 1.234568E+07", -5 -> "-5".
// formatPicture: the value through a picture of "#", "," and ".", right-aligned:
//   ("#,###,###", 12345) -> "   12,345", ("##", 123) -> "%123", ("####,.##", 0.25) -> "    0.25".
//
// Each has a form that writes into a NumberBuffer on the caller's stack and returns a view
// of it, for text that is printed at once.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "devices/number.hpp"

namespace tabulon {

// Room for one number text. Plain text always fits inside, and so does the text of any
// picture of up to kInlinePictureLength characters (every picture the sheets use); the
// text of a longer picture goes to the heap. A view returned into the buffer lasts until
// the buffer is used again.
class NumberBuffer {
 public:
  static constexpr std::size_t kInlineChars = 64;
  static constexpr std::size_t kInlinePictureLength = 32;

 private:
  friend std::string_view plainNumberText(Number value, NumberBuffer& buffer);
  friend std::string_view formatPicture(std::string_view picture, Number value,
                                        NumberBuffer& buffer);
  char* reserve(std::size_t size);

  std::array<char, kInlineChars> inline_{};
  std::string spill_;
};

std::string plainNumberText(Number value);
std::string_view plainNumberText(Number value, NumberBuffer& buffer);

// The same text as plainNumberText: the sign place stays, no blank is added.
inline std::string numberString(Number value) {
  return plainNumberText(value);
}

// The digits only, without the sign place: what a printed problem number looks like.
std::string bareNumberText(Number value);
std::string_view bareNumberText(Number value, NumberBuffer& buffer);

std::string formatPicture(std::string_view picture, Number value);
std::string_view formatPicture(std::string_view picture, Number value, NumberBuffer& buffer);

}  // namespace tabulon
