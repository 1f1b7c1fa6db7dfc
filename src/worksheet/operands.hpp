#pragma once
// The operand pools and the small random helpers the families draw problems with.
// fillOperands(d1, d2) draws OperandA(k) then OperandB(k) for k = 1..100 in turn: whole
// numbers from 0 to 10^d - 1, which may be 0 or have fewer digits than asked for.

#include <string>

#include "worksheet/session.hpp"

namespace tabulon {

void clearOperands(Session& session);
void fillOperands(Session& session, int firstDigits, int secondDigits);
// 1 to n, uniform.
int randomInt(Session& session, int n);
// A random pool index, 1 to 100.
int randomPoolIndex(Session& session);
// The remainder of the truncating division, with the sign of a: modOf(-7, 3) is -1.
int modOf(int a, int b);
// The whole part of randomUnit times 10^digits.
float randomDigits(Session& session, int digits);

// The sheet number's digits, and so how many sheet numbers there are: as many sheets as one
// set can hold, each with its own number.
inline constexpr int kSheetNumberDigits = 3;
inline constexpr int kSheetNumbers = [] {
  int count = 1;
  for (int digit = 0; digit < kSheetNumberDigits; ++digit) count *= 10;
  return count;
}();

// The sheet number as printed, with its sign place: numberString of 0 to 999 (" 417").
std::string drawSheetNumber(Session& session);

}  // namespace tabulon
