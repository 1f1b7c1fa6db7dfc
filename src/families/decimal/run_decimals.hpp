#pragma once
// Menu item 3: worksheets of decimals. Addition and subtraction run here; multiplication
// and division are handed on to runDecimalMultiplyDivide, which starts a screen of its own.

#include "worksheet/session.hpp"

namespace tabulon {

void runDecimals(Session& session);

}  // namespace tabulon
