#pragma once
// Menu item 4: worksheets of fractions. The teacher picks the operation, the largest
// denominator (10 to 50), the largest numerator (10 to that) and the count of problems;
// every answer is exact and in lowest terms, never a mixed number (6/4 is 3 over 2, a
// whole number is written over 1), and no difference is negative.

#include "worksheet/session.hpp"

namespace tabulon {

void runFractions(Session& session);

}  // namespace tabulon
