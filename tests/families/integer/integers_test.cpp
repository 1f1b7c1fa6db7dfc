/*
 * Checks the integer worksheet family: scripted key runs whose printed sheets must match golden
 * files, the division helper that keeps remainders non-negative, many seeded problem sets that
 * must keep the generation rules, and a hand-filled sheet that must print the largest signed
 * values in full.
 */
#include "families/integer/run_integers.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>

#include "harness.hpp"
#include "worksheet/digit_family.hpp"
#include "worksheet/sheet_run.hpp"

namespace tabulon {
namespace {

using testing::Headless;

TEST(IntegerSheets, PrintedSheetsForEveryOperation) {
  struct Case {
    const char* golden;
    const char* keys;
  };
  // Keys are the operation digit, the first and second digit counts, then the count ended by
  // RETURN and SPACE at the printer prompt: "432" then "15\r " is division, 3 and 2 digits, 15
  // problems.
  const Case cases[] = {
      {"integer/addition_1_1_x6",
       "111"
       "6\r "},
      {"integer/subtraction_2_2_x6",
       "222"
       "6\r "},
      {"integer/multiplication_4_4_x6",
       "344"
       "6\r "},
      {"integer/division_3_2_x15",
       "432"
       "15\r "},
      {"integer/division_4_1_x3",
       "441"
       "3\r "},
  };
  for (const auto& c : cases) {
    testing::expectGolden(c.golden, testing::playSheet(runIntegers, c.keys, 11)->printed());
  }
}

TEST(IntegerSheets, DivisionRemaindersAreNeverNegative) {
  struct Case {
    float dividend, divisor, quotient, remainder;
  };
  // The quotient is picked so the remainder lands in [0, |divisor|): -7 / 2 gives -4 with
  // remainder 1, since -4 × 2 + 1 = -7, and -5 / 9 gives -1 with remainder 4.
  const Case cases[] = {
      {-7, 2, -4, 1}, {-7, -2, 4, 1}, {7, -2, -3, 1}, {-2, 3, -1, 1},
      {7, 2, 3, 1},   {5, 9, 0, 5},   {-5, 9, -1, 4}, {-6, -3, 2, 0},
  };
  for (const auto& c : cases) {
    const auto [q, r] = divideWithPositiveRemainder(c.dividend, c.divisor);
    EXPECT_EQ(q, c.quotient) << c.dividend << " / " << c.divisor;
    EXPECT_EQ(r, c.remainder) << c.dividend << " / " << c.divisor;
  }
}

TEST(IntegerSheets, OperandsAreSignedHalfNegativeAndNeverMinusOneToOne) {
  int negatives = 0;
  int operands = 0;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    Headless h(testing::kSampleSite, seed);
    ProblemSet problems;
    problems.OperationCode = Operation::Divide;
    // Seed 7 gives 1 + 7 % 4 = 4 first digits and 1 + 7 % 4 = 4 second digits; seed 6 gives 3 and
    // 1 + 6 % 3 = 1.
    problems.firstDigits = 1 + static_cast<int>(seed % 4);
    problems.secondDigits = 1 + static_cast<int>(seed % problems.firstDigits);
    problems.count.typed = 99;
    generateProblems(h.session, integerRules(), problems);
    // Problems count from 1; slot 0 stays zero, so the i - 1 comparison at problem 1 is against 0.
    EXPECT_EQ(problems.ProblemFirst[0], 0.0f);
    for (int i = 1; i <= 99; ++i) {
      const float first = problems.ProblemFirst[i];
      const float second = problems.ProblemSecond[i];
      ASSERT_GE(std::fabs(first), 2.0f) << "seed " << seed << " problem " << i;
      ASSERT_GE(std::fabs(second), 2.0f) << "seed " << seed << " problem " << i;
      ASSERT_NE(first, problems.ProblemFirst[i - 1]);
      const float q = problems.ProblemAnswer[i];
      const float r = problems.ProblemRemainder[i];
      // Quotient, remainder and operands are whole numbers held in floats, so the check is exact.
      ASSERT_EQ(q * second + r, first) << first << " / " << second;
      ASSERT_GE(r, 0.0f);
      ASSERT_LT(r, std::fabs(second));
      negatives += (first < 0) + (second < 0);
      operands += 2;
    }
  }
  // Over 200 seeds × 99 problems × 2 operands = 39,600 operands, the negative share must lie
  // within 0.02 of one half.
  EXPECT_NEAR(static_cast<double>(negatives) / operands, 0.5, 0.02);
}

TEST(IntegerSheets, LargestMagnitudesFillTheirFields) {
  Headless h;
  ProblemSet problems;
  problems.firstDigits = 4;
  problems.count.typed = 3;
  problems.sheetLabel = " 1";
  // Slot 0 is unused, as in generated sets.
  problems.ProblemFirst = {0, -9999, -9999, 9999};
  problems.ProblemSecond = {0, -9998, 9999, -9999};
  problems.ProblemRemainder.assign(4, 0.0f);

  problems.OperationCode = Operation::Add;
  problems.ProblemAnswer = {0, -19997, 0, 0};
  printDigitSheet(h.session, integerRules(), problems, "Site");
  problems.OperationCode = Operation::Multiply;
  // The product is -99,980,001, but floats near 10^8 are 8 apart, so it is stored as -99,980,000,
  // the text checked below.
  problems.ProblemAnswer = {0, 0, -9999.0f * 9999.0f, 9999.0f * -9999.0f};
  printDigitSheet(h.session, integerRules(), problems, "Site");
  const std::string text = h.printed();
  // The sum fills "###,###", the product "###,###,###", operands "##,###".
  EXPECT_NE(text.find("1.    -19,997"), std::string::npos) << text;
  EXPECT_NE(text.find("-99,980,000"), std::string::npos) << text;
  EXPECT_NE(text.find("1.    -9,999"), std::string::npos) << text;
  EXPECT_NE(text.find("\n    + -9,998"), std::string::npos) << text;
  EXPECT_EQ(text.find('%'), std::string::npos) << text;
}

}  // namespace
}  // namespace tabulon
