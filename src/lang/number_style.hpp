#pragma once
// Numbers as each language's schools write them, from the form the sheet's content holds
// (US style: "1,234.56", "-9,459"). Only the marks change, never the digits, and a number
// written without separators (a dividend under the division's bracket) stays without them:
//   en 1,234.56   de 1.234,56   fr 1 234,56   es 1234,56 and 12.345,6
// French groups with a no-break space: the narrow one its typesetters prefer is not in the
// classroom PDF's WinAnsi fonts. Spanish leaves a four-digit whole part ungrouped, as the
// Spanish Academy's spelling rules and CLDR do, and groups longer ones with a point, as its
// school books do.
// Example: styledNumber(Language::German, "-1,234.5") is "-1.234,5".

#include <string>
#include <string_view>

#include "lang/language.hpp"

namespace tabulon {

std::string styledNumber(Language language, std::string_view number);

// The decimal mark and the thousands mark of a language, in UTF-8.
std::string_view decimalMark(Language language);
std::string_view groupMark(Language language);

}  // namespace tabulon
