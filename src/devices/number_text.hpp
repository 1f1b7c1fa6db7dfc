#pragma once
// How numbers become text, on screen and paper alike.
//
// plainNumberText: a sign place (blank or "-") and the magnitude; Singles round to 7
// significant digits and Doubles to 16, half away from zero on the exact stored value:
//   0.25 -> " .25", 12345678 (Single) -> " 1.234568E+07", -5 -> "-5".
// formatPicture: the value through a picture of "#", "," and ".", right-aligned:
//   ("#,###,###", 12345) -> "   12,345", ("##", 123) -> "%123", ("####,.##", 0.25) -> "    0.25".

#include <string>
#include <string_view>

#include "devices/number.hpp"

namespace tabulon {

std::string plainNumberText(Number value);

// The same text as plainNumberText: the sign place stays, no blank is added.
inline std::string numberString(Number value) {
  return plainNumberText(value);
}

// The digits only, without the sign place: what a printed problem number looks like.
std::string bareNumberText(Number value);

std::string formatPicture(std::string_view picture, Number value);

}  // namespace tabulon
