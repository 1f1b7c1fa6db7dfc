/*
 * Turns a US-style number string into a language's marks in a single pass, with decimalMark and
 * groupMark supplying the replacements.
 */
#include "lang/number_style.hpp"

#include <algorithm>

namespace tabulon {

std::string_view decimalMark(Language language) {
  return language == Language::English ? "." : ",";
}

std::string_view groupMark(Language language) {
  switch (language) {
    case Language::German:
    case Language::Spanish:
      return ".";
    case Language::French:
      return "\u00A0";
    case Language::English:
      break;
  }
  return ",";
}

std::string styledNumber(Language language, std::string_view number) {
  if (language == Language::English) return std::string(number);
  // Without a point the whole string is the whole part; the sign and commas are not counted as
  // digits.
  const std::size_t point = std::min(number.find('.'), number.size());
  const auto digits = std::count_if(number.begin(), number.begin() + static_cast<long>(point),
                                    [](char c) { return c >= '0' && c <= '9'; });
  // Spanish example: "1,234.5" has 4 digits and becomes "1234,5", while "12,345.6" keeps its group
  // mark and becomes "12.345,6".
  const bool grouped = !(language == Language::Spanish && digits == 4);
  std::string out;
  // Each character is mapped exactly once, so a German '.' written for a comma is never turned
  // into a decimal comma.
  for (char c : number) {
    if (c == ',') {
      if (grouped) out += groupMark(language);
    } else if (c == '.') {
      out += decimalMark(language);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tabulon
