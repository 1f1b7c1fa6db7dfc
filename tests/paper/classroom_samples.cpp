/*
 * Builds deterministic worksheet content for the classroom PDF tests: a sample name such as
 * "decimal-divide" is split into a family and an operator, and each problem draws its numbers from
 * a small fixed-seed generator. Each problem's answer is computed from the drawn operands and
 * written the way the key shows it. Whole numbers carry comma groups, decimals are kept in
 * hundredths and printed without trailing zeros, and fractions are reduced. A fresh generator is
 * created for every sheet, so the same name and count always give the same sheet. A shorter sheet
 * is also the leading part of a longer one with the same name.
 */
#include "classroom_samples.hpp"

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

namespace tabulon::testing {
namespace {

// A small fixed sequence, so the samples never change.
class Dice {
 public:
  // Each call advances a linear congruential state and reduces its high bits into the inclusive
  // range [low, high]. Every call consumes one step, so the order of calls fixes every later
  // value.
  long long between(long long low, long long high) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return low +
           static_cast<long long>((state_ >> 33) % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  // The fixed seed makes every run draw the same sequence.
  std::uint64_t state_ = 417;
};

// Inserts a comma before every digit that has a multiple of three digits after it: 1234567 becomes
// "1,234,567", and -9459 becomes "-9,459".
std::string grouped(long long value) {
  const std::string digits = std::to_string(std::llabs(value));
  std::string text = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

// A value in hundredths as the key writes it, without trailing zeros: 1275 is "12.75".
std::string decimal(long long hundredths) {
  std::string text = grouped(hundredths / 100);
  // For values between -99 and -1, the integer part is 0 and its sign is lost, so it is restored
  // here: -5 gives "-0.05".
  if (hundredths < 0 && hundredths / 100 == 0) text = "-0";
  long long cents = std::llabs(hundredths) % 100;
  if (cents != 0) {
    text += "." + std::string(cents < 10 ? "0" : "") + std::to_string(cents);
    // Only one trailing zero can occur here, because cents is nonzero: 1250 gives "12.50" and then
    // "12.5", while 1200 never enters this branch and stays "12".
    if (text.back() == '0') text.pop_back();
  }
  return text;
}

Quantity whole(long long value) {
  return {grouped(value), ""};
}

Quantity fraction(long long numerator, long long denominator) {
  // The sign is moved onto the numerator so the denominator is always positive before reducing.
  // For example, fraction(6, -8) becomes -6/8, and the gcd of 2 then gives "-3" and "4".
  if (denominator < 0) numerator = -numerator, denominator = -denominator;
  // std::gcd works on absolute values, so a negative numerator still reduces. A zero numerator
  // gives a gcd equal to the denominator, so 0/7 becomes "0" over "1".
  const long long common = std::gcd(numerator, denominator);
  return {grouped(numerator / common), grouped(denominator / common)};
}

ProblemOperator operatorNamed(const std::string& name) {
  if (name == "add") return ProblemOperator::Plus;
  if (name == "subtract") return ProblemOperator::Minus;
  if (name == "multiply") return ProblemOperator::Times;
  // Any name other than the three above, including a misspelling, becomes division.
  return ProblemOperator::Divide;
}

ProblemContent problem(const std::string& family, ProblemOperator op, Dice& dice) {
  ProblemContent p;
  p.op = op;
  if (family == "fraction") {
    p.layout = ProblemLayout::Fraction;
    // Operands run from 1/2 to 11/2 before reducing, so the reduced numerators and denominators
    // stay small enough to parse back below.
    const long long a = dice.between(1, 11), b = dice.between(2, 12);
    const long long c = dice.between(1, 11), d = dice.between(2, 12);
    p.first = fraction(a, b);
    p.second = fraction(c, d);
    // The reduced operand texts are parsed back so the answer is computed from what the sheet
    // shows.
    const long long n1 = std::stoll(p.first.text), d1 = std::stoll(p.first.denominator);
    const long long n2 = std::stoll(p.second.text), d2 = std::stoll(p.second.denominator);
    switch (op) {
      case ProblemOperator::Plus:
        p.answer = fraction(n1 * d2 + n2 * d1, d1 * d2);
        break;
      case ProblemOperator::Minus:
        p.answer = fraction(n1 * d2 - n2 * d1, d1 * d2);
        break;
      case ProblemOperator::Times:
        p.answer = fraction(n1 * n2, d1 * d2);
        break;
      case ProblemOperator::Divide:
        // Division multiplies by the reciprocal: n1/d1 ÷ n2/d2 = (n1·d2)/(d1·n2). Since n2 ≥ 1,
        // the denominator is never zero.
        p.answer = fraction(n1 * d2, d1 * n2);
        break;
    }
    return p;
  }
  if (op == ProblemOperator::Divide) {
    p.layout = ProblemLayout::LongDivision;
    if (family == "decimal") {
      // Values are in hundredths, so the divisor is a multiple of 0.05.
      const long long divisor = dice.between(1, 40) * 5;  // 0.05 to 2.00
      const long long quotient = dice.between(10, 9999);  // 0.1 to 999.9, in tenths
      // The divisor in hundredths times the quotient in tenths gives thousandths, and dividing by
      // 10 converts to hundredths. For example, divisor 25 (0.25) and quotient 40 (4.0) give 100,
      // written "1".
      p.first = {decimal(divisor * quotient / 10), ""};
      p.second = {decimal(divisor), ""};
      p.answer = {decimal(quotient * 10), ""};
    } else {
      const long long divisor = dice.between(2, 99), dividend = dice.between(100, 99999);
      p.first = whole(dividend);
      p.second = whole(divisor);
      p.answer = whole(dividend / divisor);
      // The remainder is below the divisor, which is at most 99, so it never needs comma grouping.
      p.remainder = std::to_string(dividend % divisor);
    }
    return p;
  }
  const bool integer = family == "integer";
  const auto draw = [&](long long low, long long high) {
    const long long value = dice.between(low, high);
    // The coin flip draws only for the integer family because of the && short-circuit, so other
    // families use one fewer dice step per operand.
    return integer && dice.between(0, 1) == 1 ? -value : value;
  };
  if (family == "decimal") {
    // Operands are in hundredths; multiplication keeps the second one under 10.00.
    const long long a = dice.between(1, 99999),
                    b = dice.between(1, op == ProblemOperator::Times ? 999 : 99999);
    // The larger value goes first, so subtraction never goes negative.
    const long long x = std::max(a, b), y = std::min(a, b);
    p.first = {decimal(x), ""};
    p.second = {decimal(y), ""};
    p.answer = {op == ProblemOperator::Plus    ? decimal(x + y)
                : op == ProblemOperator::Minus ? decimal(x - y)
                                               : decimal(x * y / 100),
                ""};
    return p;
  }
  const bool times = op == ProblemOperator::Times;
  long long a = draw(times ? 1000 : 100, 9999), b = draw(times ? 10 : 100, times ? 9999 : 9999);
  // Whole numbers are swapped so the difference is never negative; integers keep their order and
  // may give a negative answer.
  if (!integer && op == ProblemOperator::Minus && a < b) std::swap(a, b);
  p.first = whole(a);
  p.second = whole(b);
  p.answer = whole(op == ProblemOperator::Plus    ? a + b
                   : op == ProblemOperator::Minus ? a - b
                                                  : a * b);
  return p;
}

}  // namespace

std::vector<std::string> classroomSampleNames() {
  return {"whole-add",         "whole-subtract",   "whole-multiply", "integer-add",
          "integer-subtract",  "integer-multiply", "decimal-add",    "decimal-multiply",
          "whole-divide",      "decimal-divide",   "fraction-add",   "fraction-subtract",
          "fraction-multiply", "fraction-divide"};
}

// The family is the part before the first dash and the operator the part after it. A name without
// a dash throws std::invalid_argument.
SheetContent classroomSample(const std::string& name, int count) {
  const auto dash = name.find('-');
  if (dash == std::string::npos) throw std::invalid_argument("no sample " + name);
  const std::string family = name.substr(0, dash);
  const ProblemOperator op = operatorNamed(name.substr(dash + 1));
  // kWords is indexed by the operator's underlying value, so its order must follow
  // ProblemOperator's.
  static const char* const kWords[] = {"Addition", "Subtraction", "Multiplication", "Division"};
  SheetContent content;
  content.siteText = "Springfield Elementary School";
  content.title = std::string(kWords[static_cast<int>(op)]) + " of " +
                  (family == "whole"     ? "whole numbers"
                   : family == "integer" ? "integers"
                   : family == "decimal" ? "decimals"
                                         : "fractions");
  content.sheetNumber = "417";
  content.settings = std::to_string(count) + " problems";
  Dice dice;
  for (int k = 0; k < count; ++k) content.problems.push_back(problem(family, op, dice));
  return content;
}

}  // namespace tabulon::testing
