#pragma once
// The screen as readable text, for tests and golden files: 25 rows of characters
// (code page 437 shown as Unicode, trailing blanks kept between bars), then the same rows
// with one letter per cell naming its colours, and a legend of the letters:
//   |MATH ...|
//   |AAAA ...|
//   A = yellow on red

#include <string>

#include "devices/console.hpp"

namespace tabulon {

std::string screenText(const Console& console);
// One row's characters, trailing blanks removed.
std::string rowText(const Console& console, int row);
std::string screenDump(const Console& console);
std::string utf8(char32_t ch);

}  // namespace tabulon
