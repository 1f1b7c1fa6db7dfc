#pragma once
// Fractions worked out exactly in 16-bit whole numbers and brought to lowest terms.
//
// greatestCommonDivisor is Euclid's search by remainders; it answers the divisor it finds,
// or, when one value is 0 and there is nothing to search, the divisor found last:
//   greatestCommonDivisor(12, 18, 5) is 6, greatestCommonDivisor(0, 4, 5) is 5.
// reduceAnswer divides problem k's answer by that divisor: 6 over 12 becomes 1 over 2,
// 6 over 3 becomes 2 over 1; zero is written 0 over 1.
// solveProblem: 3/4 % 1/2 is 3/4 x 2/1 = 6/4, answered 3 over 2 (never a mixed number).

#include <cstdint>

#include "families/fraction/fraction_sheet.hpp"

namespace tabulon {

// x and y are never negative.
std::int16_t greatestCommonDivisor(std::int16_t x, std::int16_t y, std::int16_t lastDivisor);

// Brings AnswerNumerator(k) over AnswerDenominator(k) to lowest terms, keeping the sheet's
// lastDivisor up to date.
void reduceAnswer(FractionSheet& sheet, int k);

// Problem k with both fractions drawn: brings the second fraction to lowest terms, then
// works out the answer and brings it to lowest terms. False, with the answer left as it
// is, for a difference below zero, which a sheet never shows.
bool solveProblem(FractionSheet& sheet, int k);

}  // namespace tabulon
