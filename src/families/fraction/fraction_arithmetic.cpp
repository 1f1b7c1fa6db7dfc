#include "families/fraction/fraction_arithmetic.hpp"

#include <algorithm>
#include <limits>

#include "devices/errors.hpp"
#include "worksheet/operands.hpp"

namespace tabulon {
namespace {

// A value beyond 16 bits is an overflow, which ends the run; with the dialogue's limits
// the largest value is 4705, far below.
std::int16_t narrow(int value) {
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    throw FatalError("Overflow", "solveProblem");
  }
  return static_cast<std::int16_t>(value);
}

// The answer before reduction, from the table of the four operations; sums and
// differences over the least common denominator.
void workAnswer(FractionSheet& sheet, int k) {
  const int a1 = sheet.FirstNumerator[k];
  const int b1 = sheet.FirstDenominator[k];
  const int a2 = sheet.SecondNumerator[k];
  const int b2 = sheet.SecondDenominator[k];
  int numerator = 0;
  int denominator = 0;
  switch (sheet.OperationCode) {
    case Operation::Add:
    case Operation::Subtract: {
      sheet.lastDivisor = greatestCommonDivisor(sheet.FirstDenominator[k],
                                                sheet.SecondDenominator[k], sheet.lastDivisor);
      const int m = narrow(b1 / sheet.lastDivisor * b2);
      const int first = narrow(m / b1 * a1);
      const int second = narrow(m / b2 * a2);
      denominator = m;
      numerator = sheet.OperationCode == Operation::Add ? first + second : first - second;
      break;
    }
    case Operation::Multiply:
      denominator = b1 * b2;
      numerator = a1 * a2;
      break;
    default:  // the second fraction turned over, then multiplied
      denominator = b1 * a2;
      numerator = a1 * b2;
      break;
  }
  sheet.AnswerNumerator[k] = narrow(numerator);
  sheet.AnswerDenominator[k] = narrow(denominator);
}

}  // namespace

std::int16_t greatestCommonDivisor(std::int16_t x, std::int16_t y, std::int16_t lastDivisor) {
  int a = std::max(x, y);
  int b = std::min(x, y);
  while (b != 0) {
    const int r = modOf(a, b);
    if (r == 0) return static_cast<std::int16_t>(b);
    a = b;
    b = r;
  }
  return lastDivisor;
}

void reduceAnswer(FractionSheet& sheet, int k) {
  std::int16_t& numerator = sheet.AnswerNumerator[k];
  std::int16_t& denominator = sheet.AnswerDenominator[k];
  sheet.lastDivisor = greatestCommonDivisor(numerator, denominator, sheet.lastDivisor);
  if (numerator == 0) {
    // Nothing divides out of 0 over b; zero is written over 1 whatever b was.
    denominator = 1;
    return;
  }
  numerator = static_cast<std::int16_t>(numerator / sheet.lastDivisor);
  denominator = static_cast<std::int16_t>(denominator / sheet.lastDivisor);
}

bool solveProblem(FractionSheet& sheet, int k) {
  sheet.AnswerNumerator[k] = sheet.SecondNumerator[k];
  sheet.AnswerDenominator[k] = sheet.SecondDenominator[k];
  reduceAnswer(sheet, k);
  sheet.SecondNumerator[k] = sheet.AnswerNumerator[k];
  sheet.SecondDenominator[k] = sheet.AnswerDenominator[k];

  workAnswer(sheet, k);
  if (sheet.AnswerNumerator[k] < 0) return false;
  reduceAnswer(sheet, k);
  return true;
}

}  // namespace tabulon
