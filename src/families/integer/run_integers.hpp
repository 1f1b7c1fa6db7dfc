#pragma once
// Menu item 2: worksheets of signed whole numbers. Each operand is positive or negative
// with equal chance and never -1, 0 or 1; division keys give remainders that are never
// negative: dividend = quotient x divisor + remainder, 0 <= remainder < |divisor|
// (-7 / 2 gives -4 R 1, 7 / -2 gives -3 R 1).

#include "worksheet/digit_family.hpp"

namespace tabulon {

// The digits of the first number (1 to 4), of the second, and the count.
const FamilyQuestions& integerQuestions();
const DigitFamilyRules& integerRules();
void runIntegers(Session& session);

// The division with a remainder that is never negative.
std::pair<float, float> divideWithPositiveRemainder(float dividend, float divisor);

}  // namespace tabulon
