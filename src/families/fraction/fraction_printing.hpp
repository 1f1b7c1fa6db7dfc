#pragma once
// Fraction problems on paper, three to a row at elite pitch, each number through "####,"
// and each fraction as numerator over a bar over denominator. Problem 1, 3/4 + 1/2:
//   "1.      3       1"
//   "     ----- + -----"
//   "        4       2"
// The fields stand in columns 5-9 and 13-17, 33-37 and 41-45, 63-67 and 71-75; a key row
// puts each answer in columns 6-10, 35-39 and 66-70 under a bar one dash longer:
//   "1.      5"
//   "     ------"
//   "        4"
// The bar has as many dashes as the text of the largest denominator has characters, plus
// 2: five for a maximum of 50, seven for one of 12.5. A worksheet page holds fifteen
// problems, a key page thirty answers.

#include <string>

#include "families/fraction/fraction_sheet.hpp"
#include "worksheet/session.hpp"

namespace tabulon {

// Prints the worksheet and its answer key as one print job.
void printFractionSheet(Session& session, const FractionSheet& sheet, const std::string& siteText);

// The line of blanks to fill in at the head of a fraction worksheet (79 characters).
inline const std::string kFractionDateLine =
    "DATE ___/___/___  PERIOD ____  UNIT______________  NAME _______________________";

}  // namespace tabulon
