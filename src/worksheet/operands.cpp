/*
 * Turns the session's uniform random value into whole numbers and 1-based indexes, and fills or
 * clears the two shared operand pools with it.
 */
#include "worksheet/operands.hpp"

#include <cmath>

#include "devices/number_text.hpp"

namespace tabulon {

void clearOperands(Session& session) {
  session.OperandA.fill(0.0f);
  session.OperandB.fill(0.0f);
}

float randomDigits(Session& session, int digits) {
  // In double, so that no product rounds up to the power of ten itself.
  return static_cast<float>(
      std::floor(static_cast<double>(session.randomUnit()) * std::pow(10.0, digits)));
}

std::string drawSheetNumber(Session& session) {
  return numberString(randomDigits(session, kSheetNumberDigits));
}

void fillOperands(Session& session, int firstDigits, int secondDigits) {
  // Index 0 is skipped, and the A and B draws alternate, so each pair takes two consecutive random
  // values.
  for (int k = 1; k <= 100; ++k) {
    session.OperandA[k] = randomDigits(session, firstDigits);
    session.OperandB[k] = randomDigits(session, secondDigits);
  }
}

int randomInt(Session& session, int n) {
  // With randomUnit 0.999 and n 100, floor(99.9) is 99, which gives 100.
  return static_cast<int>(std::floor(static_cast<double>(session.randomUnit()) * n)) + 1;
}

int randomPoolIndex(Session& session) {
  return randomInt(session, 100);
}

int modOf(int a, int b) {
  // A zero divisor gives 0 instead of a division.
  return b == 0 ? 0 : a % b;
}

}  // namespace tabulon
