// The arithmetic of the checker on problems worked by hand, one line per case: what each
// family's key may show and what it may not.
#include "answer_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabulon::volume {
namespace {

// One hand-worked problem: an empty fault means the checker must add no fault at all, otherwise
// some fault must contain this text.
struct Case {
  SheetShape shape;
  std::vector<const char*> operands;  // as printed
  std::vector<const char*> answer;    // as printed
  const char* fault;                  // a part of the fault, or "" when the answer is right
};

// wholeAnswer and fractionAnswer read only the family and op of these shapes.
constexpr SheetShape whole(Op op) {
  return {Family::Whole, op, 3, 4, 0};
}
constexpr SheetShape integer(Op op) {
  return {Family::Integer, op, 3, 4, 0};
}
constexpr SheetShape decimal(Op op, int places) {
  return {Family::Decimal, op, 3, 4, places};
}
constexpr SheetShape fraction(Op op) {
  return {Family::Fraction, op, 3, 0, 0};
}

// Parses each printed text; one that cannot be read fails the test and stands as a default
// Printed, so the row still runs.
std::vector<Printed> read(const std::vector<const char*>& texts) {
  std::vector<Printed> numbers;
  for (const char* text : texts) {
    const auto number = readPictureNumber(text);
    EXPECT_TRUE(number) << text;
    numbers.push_back(number.value_or(Printed{}));
  }
  return numbers;
}

TEST(VolumeAnswerRules, WorkEachAnswerOutAgain) {
  // In the multiplications, the exact product is the one rejected: 8,103 x 9,989 = 80,940,867 is
  // held in single precision as 80,940,864, and 9,999 x 9,998 = 99,970,002 as 99,970,000. In "9 -
  // 40" the answer -31 is right, so the only fault is the operand rule.
  const Case cases[] = {
      {whole(Op::Add), {"40", "9"}, {"49"}, ""},
      {whole(Op::Add), {"40", "9"}, {"50"}, "40 + 9 = 49, the key shows 50"},
      {whole(Op::Subtract), {"9", "40"}, {"-31"}, "operands out of their rule"},
      // Answers are held in single precision: the exact product is not what prints.
      {whole(Op::Multiply), {"9,999", "9,998"}, {"99,970,000"}, ""},
      {whole(Op::Multiply), {"9,999", "9,998"}, {"99,970,002"}, "the key shows 99970002"},
      {whole(Op::Divide), {"4,015", "14"}, {"286", "11"}, ""},
      {whole(Op::Divide), {"4,015", "14"}, {"285", "25"}, "is not 285 remainder 25"},
      {integer(Op::Subtract), {"-5", "-9"}, {"4"}, ""},
      {integer(Op::Multiply), {"-8,103", "9,989"}, {"-80,940,864"}, ""},
      {integer(Op::Multiply), {"-8,103", "9,989"}, {"-80,940,867"}, "= -80940864"},
      {integer(Op::Divide), {"-7", "2"}, {"-4", "1"}, ""},
      {integer(Op::Divide), {"7", "-2"}, {"-3", "1"}, ""},
      {integer(Op::Divide), {"-7", "2"}, {"-3", "-1"}, "is not -3 remainder -1"},
      {integer(Op::Divide), {"-1", "2"}, {"-1", "1"}, "magnitude below 2"},
      // Operands print rounded, so a sum may be one unit of the last place either way.
      {decimal(Op::Add, 2), {"813.52", "38.91"}, {"852.43"}, ""},
      {decimal(Op::Add, 2), {"813.52", "38.91"}, {"852.42"}, ""},
      {decimal(Op::Add, 2), {"813.52", "38.91"}, {"852.44"}, ""},
      {decimal(Op::Add, 2), {"813.52", "38.91"}, {"852.45"}, "= 852.43, the key shows 852.45"},
      {decimal(Op::Subtract, 2), {"45.60", "0.00"}, {"45.60"}, ""},
      {decimal(Op::Subtract, 2), {"45.60", "45.61"}, {"0.00"}, "negative difference"},
      {decimal(Op::Subtract, 1), {"9.5", "1.2"}, {"8.3"}, "first operand not above 10"},
      {decimal(Op::Multiply, 1), {"12.3", "4.5"}, {"55.35"}, ""},
      {decimal(Op::Multiply, 1), {"12.3", "4.5"}, {"55.36"}, "= 55.35, the key shows 55.36"},
      // 1.1 added in single precision leaves its trace in the last decimals.
      {decimal(Op::Multiply, 2), {"2,405.42", "1.10"}, {"2,645.9621"}, ""},
      {decimal(Op::Multiply, 2), {"2,405.42", "1.10"}, {"2,645.9620"}, ""},
      {decimal(Op::Multiply, 2), {"2,405.42", "1.10"}, {"2,645.9622"}, "the key shows"},
      {decimal(Op::Multiply, 2), {"2,405.42", "1.11"}, {"2,670.0163"}, "= 2670.0162,"},
      {decimal(Op::Multiply, 3), {"4.550", "999.999"}, {"4,549.995474"}, ""},
      {decimal(Op::Multiply, 3), {"14.550", "999.999"}, {"14,549.985474"}, "= 14549.985450,"},
      {decimal(Op::Divide, 2), {"12.34", "5.67"}, {"2.1764"}, ""},
      {decimal(Op::Divide, 2), {"12.34", "5.67"}, {"2.1763"}, "= 2.176366..., the key"},
      {decimal(Op::Divide, 2), {"12.34", "5.67"}, {"2.1765"}, "the key shows 2.1765"},
      {decimal(Op::Divide, 2), {"10.50", "0.30"}, {"35.0000"}, ""},
      {decimal(Op::Divide, 2), {"12.25", "0.50"}, {"24.5000"}, ""},
      {decimal(Op::Divide, 1), {"12.5", "0.0"}, {"0.00"}, "an operand of 0"},
      {fraction(Op::Add), {"3", "4", "1", "2"}, {"5", "4"}, ""},
      {fraction(Op::Add), {"3", "4", "1", "2"}, {"10", "8"}, "not in lowest terms"},
      {fraction(Op::Subtract), {"2", "4", "1", "2"}, {"0", "1"}, ""},
      {fraction(Op::Subtract), {"2", "4", "1", "2"}, {"0", "2"}, "not in lowest terms"},
      {fraction(Op::Subtract), {"1", "4", "1", "2"}, {"1", "4"}, "is negative"},
      {fraction(Op::Multiply), {"2", "3", "3", "4"}, {"1", "2"}, ""},
      {fraction(Op::Divide), {"3", "4", "1", "2"}, {"3", "2"}, ""},
      {fraction(Op::Divide), {"3", "4", "1", "2"}, {"2", "3"}, "= 3/2, the key shows 2/3"},
      {fraction(Op::Multiply), {"1", "2", "6", "3"}, {"1", "1"}, "second fraction not in lowest"},
  };
  // Each row gets its own Faults, so one row's messages cannot satisfy another row.
  for (const Case& c : cases) {
    Faults faults;
    checkAnswer({1, read(c.operands), 1}, {1, read(c.answer), 1}, c.shape, faults);
    std::string all;
    for (const std::string& fault : faults) all += fault + "\n";
    // The failure message names the shape, the first two operands and the first answer value, then
    // every fault the checker gave.
    const std::string shown = describe(c.shape) + ": " + c.operands[0] + ", " + c.operands[1] +
                              " -> " + c.answer[0] + "\n" + all;
    // An expected-right row fails on any fault, even one unrelated to the answer; an
    // expected-wrong row only needs its text somewhere in the faults, so other faults may appear
    // alongside it, as with "1/2 x 6/3".
    if (std::string(c.fault).empty()) {
      EXPECT_EQ(all, "") << shown;
    } else {
      EXPECT_NE(all.find(c.fault), std::string::npos) << shown;
    }
  }
}

}  // namespace
}  // namespace tabulon::volume
