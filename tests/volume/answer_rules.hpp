#pragma once
// Every answer of the key worked out again from the problem as printed, with arithmetic
// of the checker's own:
//   whole numbers and integers exactly (a product beyond 16,777,216 shows as the nearest
//   single-precision value, as the sheets hold answers), a quotient and remainder by
//   dividend = quotient x divisor + remainder with 0 <= remainder < |divisor|;
//   fractions as exact rationals, the answer equal and in lowest terms (0 over 1);
//   decimals as printed: the answer must be a rounding to its decimals of the exact result
//   of operands that print as the sheet shows them (decimal_rules.cpp).
// Problem 3 of a whole-number subtraction "40 - 9" with answer 31 passes; 41 fails with
// "problem 3: 40 - 9 = 31, the key shows 41".

#include "read_sheet.hpp"

namespace tabulon::volume {

void checkAnswer(const Problem& problem, const Answer& answer, const SheetShape& shape,
                 Faults& faults);
void checkDecimalAnswer(const Problem& problem, const Answer& answer, const SheetShape& shape,
                        Faults& faults);

}  // namespace tabulon::volume
