#pragma once
// Menu item 4: worksheets of fractions, answers in lowest terms.

#include "worksheet/session.hpp"

namespace tabulon {

void runFractions(Session& session);

}  // namespace tabulon
