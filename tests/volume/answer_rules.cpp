/*
 * Works out each key answer again from the printed operands using 64-bit integer arithmetic, and
 * appends one message to faults for each wrong answer or operand out of its rule. checkAnswer
 * sends whole numbers and integers to wholeAnswer, fractions to fractionAnswer and decimals to
 * checkDecimalAnswer. Each message starts with "problem N: " and the sum as printed. A fault does
 * not stop the checks that follow it, except where a fraction's operands are out of range.
 */
#include "answer_rules.hpp"

#include <cstdint>
#include <cstdlib>
#include <numeric>

namespace tabulon::volume {
namespace {

using Whole = std::int64_t;

std::string text(Whole value) {
  return std::to_string(value);
}

const char* sign(Op op) {
  // Indexed by op minus one, so op must be one of the four values whose value minus one falls in
  // 0..3.
  static constexpr const char* signs[] = {"+", "-", "x", "/"};
  return signs[static_cast<int>(op) - 1];
}

// Answers are held in single precision, so a product beyond 2^24 prints as the nearest
// single-precision value (9999 x 9998 shows as 99,970,000).
Whole heldAsSingle(Whole value) {
  return static_cast<Whole>(static_cast<float>(static_cast<double>(value)));
}

void wholeAnswer(const Problem& problem, const Answer& answer, const SheetShape& shape,
                 Faults& faults) {
  const std::string name = "problem " + text(problem.number) + ": ";
  const Whole a = problem.operands[0].units;
  const Whole b = problem.operands[1].units;
  const std::string sum = text(a) + " " + sign(shape.op) + " " + text(b);
  // The whole-number rule is 2 <= second < first; for integers only the magnitudes are bounded, so
  // "-5 - -9" passes. Either fault still lets the answer be checked.
  if (shape.family == Family::Whole && (a < 2 || b < 1 || b >= a)) {
    faults.push_back(name + sum + ": operands out of their rule (2 <= second < first)");
  }
  if (shape.family == Family::Integer && (std::abs(a) < 2 || std::abs(b) < 2)) {
    faults.push_back(name + sum + ": an operand of magnitude below 2");
  }
  if (shape.op == Op::Divide) {
    const Whole q = answer.values[0].units;
    const Whole r = answer.values[1].units;
    // The remainder must be non-negative and below |divisor|: -7 / 2 needs -4 remainder 1, since
    // -4 x 2 + 1 = -7, while -3 remainder -1 fails; 4,015 / 14 needs 286 remainder 11, and 285
    // remainder 25 fails because 25 >= 14.
    if (b == 0 || q * b + r != a || r < 0 || r >= std::abs(b)) {
      faults.push_back(name + sum + " is not " + text(q) + " remainder " + text(r));
    }
    return;
  }
  Whole expected = 0;
  if (shape.op == Op::Add) expected = a + b;
  if (shape.op == Op::Subtract) expected = a - b;
  // The product is rounded as the sheet holds it before the comparison: 9999 x 9998 = 99,970,002
  // is expected as 99,970,000.
  if (shape.op == Op::Multiply) expected = heldAsSingle(a * b);
  if (answer.values[0].units != expected) {
    faults.push_back(name + sum + " = " + text(expected) + ", the key shows " +
                     text(answer.values[0].units));
  }
}

void fractionAnswer(const Problem& problem, const Answer& answer, const SheetShape& shape,
                    Faults& faults) {
  const std::string name = "problem " + text(problem.number) + ": ";
  const Whole a1 = problem.operands[0].units;
  const Whole b1 = problem.operands[1].units;
  const Whole a2 = problem.operands[2].units;
  const Whole b2 = problem.operands[3].units;
  const std::string sum =
      text(a1) + "/" + text(b1) + " " + sign(shape.op) + " " + text(a2) + "/" + text(b2);
  // The first denominator must be at least 2 and the second at least 1; the check returns here so
  // that no rational is built from such operands.
  if (a1 < 1 || a2 < 1 || b1 < 2 || b2 < 1) {
    faults.push_back(name + sum + ": a numerator of 0 or a denominator out of range");
    return;
  }
  // Only the second fraction is required to be in lowest terms.
  if (std::gcd(a2, b2) != 1) faults.push_back(name + sum + ": second fraction not in lowest terms");
  Whole n = 0;
  Whole d = 1;
  // Cross-multiplication without reducing first: 3/4 + 1/2 gives 10/8, and 3/4 / 1/2 gives 6/4.
  switch (shape.op) {
    case Op::Add:
      n = a1 * b2 + a2 * b1, d = b1 * b2;
      break;
    case Op::Subtract:
      n = a1 * b2 - a2 * b1, d = b1 * b2;
      break;
    case Op::Multiply:
      n = a1 * a2, d = b1 * b2;
      break;
    case Op::Divide:
      n = a1 * b2, d = b1 * a2;
      break;
  }
  // std::gcd is non-negative, so the sign stays on n: 10/8 reduces to 5/4, -2/8 to -1/4, and 0/8
  // to 0/1 because gcd(0, 8) is 8.
  const Whole g = std::gcd(n, d);
  n /= g, d /= g;
  const Whole shownN = answer.values[0].units;
  const Whole shownD = answer.values[1].units;
  const std::string shown = text(shownN) + "/" + text(shownD);
  // A negative result is a fault of its own; the key is still compared, so 1/4 - 1/2 shown as 1/4
  // gives two faults.
  if (n < 0) faults.push_back(name + sum + " is negative: " + text(n) + "/" + text(d));
  // A key that is not reduced is reported as such before any comparison: 10/8 fails here, and so
  // does 0/2, because gcd(0, 2) is 2.
  if (shownD < 1 || std::gcd(shownN, shownD) != 1) {
    faults.push_back(name + "the key shows " + shown + ", not in lowest terms");
  } else if (shownN != n || shownD != d) {
    faults.push_back(name + sum + " = " + text(n) + "/" + text(d) + ", the key shows " + shown);
  }
}

}  // namespace

void checkAnswer(const Problem& problem, const Answer& answer, const SheetShape& shape,
                 Faults& faults) {
  switch (shape.family) {
    case Family::Whole:
    case Family::Integer:
      return wholeAnswer(problem, answer, shape, faults);
    case Family::Fraction:
      return fractionAnswer(problem, answer, shape, faults);
    case Family::Decimal:
      return checkDecimalAnswer(problem, answer, shape, faults);
  }
}

}  // namespace tabulon::volume
