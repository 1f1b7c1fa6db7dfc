#pragma once
// The choice-aware draws put on a digit family's own sheet (whole numbers, integers), so that
// its printing and its content (the classroom page) take them as they take the faithful
// draw's problems. The sheet number is drawn first, as every family draws it, then the
// problems. Decimals and fractions have theirs in their own folders.

#include <string>

#include "worksheet/digit_family.hpp"

namespace tabulon {

void drawChosenWholeNumbers(Session& session, ProblemSet& problems);
void drawChosenIntegers(Session& session, ProblemSet& problems);

// "times tables 2, 5, 10", or empty when the tables set no problem of the sheet.
std::string tablesWords(const ProblemChoices& choices);

}  // namespace tabulon
