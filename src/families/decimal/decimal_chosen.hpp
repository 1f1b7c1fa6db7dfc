#pragma once
// The choice-aware draw put on a decimal sheet, in place of the faithful draw's problems.

#include "families/decimal/decimal_family.hpp"

namespace tabulon {

void drawChosenDecimals(Session& session, Operation operation, const DecimalSettings& settings,
                        SingleProblems& problems);
void drawChosenDecimals(Session& session, Operation operation, const DecimalSettings& settings,
                        DoubleProblems& problems);

}  // namespace tabulon
