#pragma once
// The choice-aware draw put on a fraction sheet, in place of the faithful draw's problems.

#include "families/fraction/fraction_sheet.hpp"
#include "worksheet/session.hpp"

namespace tabulon {

void drawChosenFractions(Session& session, FractionSheet& sheet);

}  // namespace tabulon
