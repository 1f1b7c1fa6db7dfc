#pragma once
// The choice-aware draws put on each family's own sheet, so that its printing and its
// content (the classroom page) take them as they take the faithful draw's problems. The
// sheet number is drawn first, as every family draws it, then the problems.

#include "families/decimal/decimal_family.hpp"
#include "families/fraction/fraction_sheet.hpp"
#include "worksheet/digit_family.hpp"

namespace tabulon {

void drawChosenWholeNumbers(Session& session, ProblemSet& problems);
void drawChosenIntegers(Session& session, ProblemSet& problems);
void drawChosenDecimals(Session& session, Operation operation, const DecimalSettings& settings,
                        SingleProblems& problems);
void drawChosenDecimals(Session& session, Operation operation, const DecimalSettings& settings,
                        DoubleProblems& problems);
void drawChosenFractions(Session& session, FractionSheet& sheet);

// "times tables 2, 5, 10", or empty when the tables set no problem of the sheet.
std::string tablesWords(const ProblemChoices& choices);

}  // namespace tabulon
