/*
 * Checks the fraction arithmetic on sheets of a single problem, held at index 1.
 * greatestCommonDivisor falls back to a divisor passed in, reduceAnswer brings the answer to
 * lowest terms, and solveProblem works the answer for each operation. solveProblem leaves the
 * first fraction as drawn and rewrites the second in lowest terms. It refuses a negative
 * difference and throws FatalError when a value no longer fits in 16 bits.
 */
#include "families/fraction/fraction_arithmetic.hpp"

#include <gtest/gtest.h>

#include "devices/errors.hpp"

namespace tabulon {
namespace {

TEST(FractionArithmetic, EuclidFindsTheDivisorOrKeepsTheLastOne) {
  struct Case {
    std::int16_t x, y, lastDivisor, expected;
  };
  // Worked: 12 and 18 give 6 in either order, and 13 and 7 give 1. When either argument is 0, the
  // lastDivisor passed in is returned unchanged, so 0, 4 after 5 gives 5.
  const Case cases[] = {
      {12, 18, 5, 6},
      {18, 12, 5, 6},
      {7, 7, 0, 7},
      {13, 7, 2, 1},
      {2352, 4705, 9, 1},
      {49, 48, 0, 1},
      {4, 2, 0, 2},
      // Nothing to search with a 0: the divisor found last stands.
      {0, 4, 5, 5},
      {4, 0, 3, 3},
      {0, 0, 9, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(greatestCommonDivisor(c.x, c.y, c.lastDivisor), c.expected)
        << c.x << ", " << c.y << " after " << c.lastDivisor;
  }
}

// The count is set before resizeProblems, and every test then writes to index 1 of the per-problem
// arrays.
FractionSheet sheetOfOne(Operation operation) {
  FractionSheet sheet;
  sheet.OperationCode = operation;
  sheet.count.typed = 1;
  sheet.resizeProblems();
  return sheet;
}

TEST(FractionArithmetic, ReducedAnswersAreInLowestTerms) {
  struct Case {
    std::int16_t numerator, denominator, expectedNumerator, expectedDenominator;
  };
  // 0/4 becomes 0/1. 4705/2352 shares no factor and stays as it is. The stale lastDivisor of 2 set
  // below must not divide 30/7 or 4705/2352.
  const Case cases[] = {
      {6, 12, 1, 2},
      {6, 4, 3, 2},
      {6, 3, 2, 1},
      {30, 7, 30, 7},
      {9, 9, 1, 1},
      {0, 4, 0, 1},
      {4705, 2352, 4705, 2352},
  };
  for (const Case& c : cases) {
    FractionSheet sheet = sheetOfOne(Operation::Subtract);
    sheet.lastDivisor = 2;
    sheet.AnswerNumerator[1] = c.numerator;
    sheet.AnswerDenominator[1] = c.denominator;
    reduceAnswer(sheet, 1);
    EXPECT_EQ(sheet.AnswerNumerator[1], c.expectedNumerator) << c.numerator << "/" << c.denominator;
    EXPECT_EQ(sheet.AnswerDenominator[1], c.expectedDenominator)
        << c.numerator << "/" << c.denominator;
  }
}

TEST(FractionArithmetic, WorkedAnswers) {
  struct Case {
    Operation operation;
    std::int16_t a1, b1, a2, b2;  // as drawn
    std::int16_t second[2];       // the second fraction as printed
    std::int16_t answer[2];
  };
  // The second fraction is printed in lowest terms: 6/3 shows as 2/1 and 4/2... 1/2 + 2/1 = 5/2.
  // The first is not reduced, so 6/8 + 1/6 = 9/12 + 2/12 = 11/12. 48/49 + 49/48 = (2304 +
  // 2401)/2352 = 4705/2352. 49/2 ÷ 1/48 = 1176/1.
  const Case cases[] = {
      {Operation::Add, 1, 2, 1, 2, {1, 2}, {1, 1}},
      {Operation::Subtract, 3, 4, 1, 4, {1, 4}, {1, 2}},
      {Operation::Multiply, 2, 3, 3, 4, {3, 4}, {1, 2}},
      {Operation::Divide, 3, 4, 1, 2, {1, 2}, {3, 2}},
      {Operation::Add, 1, 2, 6, 3, {2, 1}, {5, 2}},
      {Operation::Add, 48, 49, 49, 48, {49, 48}, {4705, 2352}},
      {Operation::Add, 6, 8, 1, 6, {1, 6}, {11, 12}},
      {Operation::Multiply, 49, 48, 49, 47, {49, 47}, {2401, 2256}},
      {Operation::Divide, 49, 2, 1, 48, {1, 48}, {1176, 1}},
      // A difference of 0 is written 0 over 1.
      {Operation::Subtract, 2, 4, 1, 2, {1, 2}, {0, 1}},
      {Operation::Subtract, 30, 7, 30, 7, {30, 7}, {0, 1}},
  };
  for (const Case& c : cases) {
    FractionSheet sheet = sheetOfOne(c.operation);
    sheet.FirstNumerator[1] = c.a1;
    sheet.FirstDenominator[1] = c.b1;
    sheet.SecondNumerator[1] = c.a2;
    sheet.SecondDenominator[1] = c.b2;
    ASSERT_TRUE(solveProblem(sheet, 1)) << c.a1 << "/" << c.b1 << ", " << c.a2 << "/" << c.b2;
    const std::string problem = std::to_string(c.a1) + "/" + std::to_string(c.b1) + " op " +
                                std::to_string(c.a2) + "/" + std::to_string(c.b2);
    EXPECT_EQ(sheet.FirstNumerator[1], c.a1) << problem;  // the first stands as drawn
    EXPECT_EQ(sheet.FirstDenominator[1], c.b1) << problem;
    EXPECT_EQ(sheet.SecondNumerator[1], c.second[0]) << problem;
    EXPECT_EQ(sheet.SecondDenominator[1], c.second[1]) << problem;
    EXPECT_EQ(sheet.AnswerNumerator[1], c.answer[0]) << problem;
    EXPECT_EQ(sheet.AnswerDenominator[1], c.answer[1]) << problem;
  }
}

// 1/4 − 2/4 would be negative, so the problem is refused. The second fraction has already become
// 1/2 by then.
TEST(FractionArithmetic, ANegativeDifferenceIsRefused) {
  FractionSheet sheet = sheetOfOne(Operation::Subtract);
  sheet.FirstNumerator[1] = 1;
  sheet.FirstDenominator[1] = 4;
  sheet.SecondNumerator[1] = 2;
  sheet.SecondDenominator[1] = 4;
  EXPECT_FALSE(solveProblem(sheet, 1));
  EXPECT_EQ(sheet.SecondNumerator[1], 1);  // the second fraction was reduced all the same
  EXPECT_EQ(sheet.SecondDenominator[1], 2);
}

// 200/201 × 200/199 = 40000/39999, and both terms pass the 16-bit limit of 32767.
TEST(FractionArithmetic, AValueBeyondSixteenBitsIsAnOverflow) {
  FractionSheet sheet = sheetOfOne(Operation::Multiply);
  sheet.FirstNumerator[1] = 200;
  sheet.FirstDenominator[1] = 201;
  sheet.SecondNumerator[1] = 200;
  sheet.SecondDenominator[1] = 199;
  EXPECT_THROW(solveProblem(sheet, 1), FatalError);
}

}  // namespace
}  // namespace tabulon
