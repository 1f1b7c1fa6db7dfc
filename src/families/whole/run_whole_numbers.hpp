#pragma once
// Menu item 1: worksheets of whole numbers. Every first operand is at least 2 and differs
// from the one before it; every second operand is at least 1 and smaller than the first,
// so differences and quotients are at least 1.

#include "worksheet/digit_family.hpp"

namespace tabulon {

// The digits of the first number (2 to 4), of the second, and the count.
const FamilyQuestions& wholeNumberQuestions();
const DigitFamilyRules& wholeNumberRules();
void runWholeNumbers(Session& session);

}  // namespace tabulon
