#include "families/fraction/fraction_generation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

#include "devices/errors.hpp"
#include "harness.hpp"
#include "test_doubles.hpp"

namespace tabulon {
namespace {

using testing::Headless;

FractionSheet sheetFor(Operation operation, float maxDenominator, float maxNumerator, int count) {
  FractionSheet sheet;
  sheet.OperationCode = operation;
  sheet.maxDenominator = maxDenominator;
  sheet.maxNumerator = maxNumerator;
  sheet.count.typed = static_cast<float>(count);
  return sheet;
}

// The exact value of a op b over c op d, as a numerator and a positive denominator.
std::pair<std::int64_t, std::int64_t> exactAnswer(Operation operation, std::int64_t a,
                                                  std::int64_t b, std::int64_t c, std::int64_t d) {
  switch (operation) {
    case Operation::Add:
      return {a * d + c * b, b * d};
    case Operation::Subtract:
      return {a * d - c * b, b * d};
    case Operation::Multiply:
      return {a * c, b * d};
    default:
      return {a * d, b * c};
  }
}

TEST(FractionGeneration, ProblemsObeyTheirRulesForManySeeds) {
  struct Maxima {
    float denominator, numerator;
  };
  const Maxima maxima[] = {{10, 10}, {25, 17}, {50, 50}, {50, 10}, {12.5f, 12}, {33, 33}};
  for (std::uint64_t seed = 1; seed <= 240; ++seed) {
    const Maxima m = maxima[seed % std::size(maxima)];
    const auto operation = static_cast<Operation>(1 + seed % 4);
    Headless h(testing::kSampleSite, seed);
    FractionSheet sheet = sheetFor(operation, m.denominator, m.numerator, 99);
    generateFractions(h.session, sheet);
    // Below a typed maximum, never the maximum itself: 2 to 9 below 10, 2 to 12 below 12.5.
    const int largestDenominator = static_cast<int>(std::ceil(m.denominator)) - 1;
    const int largestNumerator = static_cast<int>(std::ceil(m.numerator)) - 1;
    const std::string where = "seed " + std::to_string(seed);

    EXPECT_EQ(h.session.OperandA[0], 0.0f) << where;
    for (int j = 1; j <= 100; ++j) {
      ASSERT_GE(h.session.OperandA[j], 1.0f) << where;
      ASSERT_LE(h.session.OperandA[j], static_cast<float>(largestDenominator)) << where;
      ASSERT_GE(h.session.OperandB[j], 0.0f) << where;
      ASSERT_LE(h.session.OperandB[j], static_cast<float>(largestNumerator)) << where;
    }
    for (int k = 1; k <= 99; ++k) {
      const std::int16_t a = sheet.FirstNumerator[k];
      const std::int16_t b = sheet.FirstDenominator[k];
      const std::int16_t c = sheet.SecondNumerator[k];
      const std::int16_t d = sheet.SecondDenominator[k];
      const std::int16_t n = sheet.AnswerNumerator[k];
      const std::int16_t q = sheet.AnswerDenominator[k];
      const std::string problem = where + " problem " + std::to_string(k) + ": " +
                                  std::to_string(a) + "/" + std::to_string(b) + " op " +
                                  std::to_string(c) + "/" + std::to_string(d) + " = " +
                                  std::to_string(n) + "/" + std::to_string(q);
      ASSERT_GE(a, 1) << problem;
      ASSERT_LE(a, largestNumerator) << problem;
      ASSERT_GE(b, 2) << problem;
      ASSERT_LE(b, largestDenominator) << problem;
      ASSERT_NE(a, b) << problem;
      // The second fraction was drawn the same way, then brought to lowest terms.
      ASSERT_GE(c, 1) << problem;
      ASSERT_GE(d, 1) << problem;
      ASSERT_LE(d, largestDenominator) << problem;
      ASSERT_EQ(std::gcd(c, d), 1) << problem;
      // The answer is the exact result, in lowest terms, never below zero.
      const auto [exactNumerator, exactDenominator] = exactAnswer(operation, a, b, c, d);
      ASSERT_GE(n, 0) << problem;
      ASSERT_GE(q, 1) << problem;
      ASSERT_EQ(std::gcd(n, q), 1) << problem;
      ASSERT_EQ(std::int64_t{n} * exactDenominator, exactNumerator * q) << problem;
    }
  }
}

struct ChosenRun {
  explicit ChosenRun(std::vector<float> units, std::optional<float> thereafter = std::nullopt)
      : random(std::move(units), thereafter) {}
  ScriptedHost host;
  MemoryPort port;
  FixedSiteFile site{testing::kSampleSite};
  ForcedRandom random;
  Session session{host, port, random, site};
};

// Sheet number 417; pools with maxima 10: OperandA(1) drawn twice (0, then 3), OperandB(1)
// 2, OperandA(2) 2, every later OperandA 4 and OperandB 0.
std::vector<float> sheetAndPools() {
  std::vector<float> units = {0.4175f, 0.05f, 0.35f, 0.25f, 0.25f, 0.05f};
  for (int k = 3; k <= 100; ++k) {
    units.push_back(0.45f);
    units.push_back(0.05f);
  }
  return units;
}

// Pool indexes: 0.005 picks 1, 0.015 picks 2, 0.5 picks 51, 0.995 picks 100.
TEST(FractionGeneration, DrawsComeInTheirOrder) {
  std::vector<float> units = sheetAndPools();
  const std::vector<float> subtraction = {
      // 2/4 - 2/3 would be negative: all four drawn again.
      0.005f, 0.995f, 0.005f, 0.005f,
      // Numerator 0 at index 51, then 2; denominator 2 equals it, then 3; 2 over 4 is 1/2.
      0.5f, 0.005f, 0.015f, 0.005f, 0.005f, 0.995f};
  units.insert(units.end(), subtraction.begin(), subtraction.end());
  ChosenRun run(units);
  FractionSheet sheet = sheetFor(Operation::Subtract, 10, 10, 1);
  generateFractions(run.session, sheet);
  EXPECT_TRUE(run.random.allUsed());
  EXPECT_EQ(sheet.sheetLabel, " 417");
  EXPECT_EQ(run.session.OperandA[1], 3.0f);
  EXPECT_EQ(run.session.OperandB[1], 2.0f);
  EXPECT_EQ(run.session.OperandA[2], 2.0f);
  EXPECT_EQ(run.session.OperandB[2], 0.0f);
  EXPECT_EQ(run.session.OperandA[100], 4.0f);
  EXPECT_EQ(sheet.FirstNumerator[1], 2);
  EXPECT_EQ(sheet.FirstDenominator[1], 3);
  EXPECT_EQ(sheet.SecondNumerator[1], 1);
  EXPECT_EQ(sheet.SecondDenominator[1], 2);
  EXPECT_EQ(sheet.AnswerNumerator[1], 1);  // 2/3 - 1/2
  EXPECT_EQ(sheet.AnswerDenominator[1], 6);
  EXPECT_EQ(run.session.console.cellAt(10, 46).ch, '1');  // the problem count so far
}

TEST(FractionGeneration, PoolsWithoutAUsableEntryDoNotHang) {
  struct Case {
    const char* name;
    float denominatorUnit;  // every OperandA drawn from this unit
    float numeratorUnit;    // every OperandB
  };
  const Case cases[] = {
      {"every numerator 0", 0.45f, 0.05f},
      {"every denominator 1", 0.15f, 0.25f},
      {"every denominator the numerator", 0.55f, 0.55f},
  };
  for (const Case& c : cases) {
    std::vector<float> units = {0.5f};
    for (int k = 1; k <= 100; ++k) {
      units.push_back(c.denominatorUnit);
      units.push_back(c.numeratorUnit);
    }
    ChosenRun run(units);
    FractionSheet sheet = sheetFor(Operation::Add, 10, 10, 6);
    generateFractions(run.session, sheet);
    for (int k = 1; k <= 6; ++k) {
      EXPECT_GE(sheet.FirstNumerator[k], 1) << c.name;
      EXPECT_GE(sheet.FirstDenominator[k], 2) << c.name;
      EXPECT_NE(sheet.FirstDenominator[k], sheet.FirstNumerator[k]) << c.name;
      EXPECT_GE(sheet.AnswerDenominator[k], 1) << c.name;
    }
  }

  // A source that never varies cannot fill the pools, or draw from them: the run ends with
  // a message instead of hanging.
  for (const float stuck : {0.0f, 0.55f}) {
    ChosenRun run({}, stuck);
    FractionSheet sheet = sheetFor(Operation::Add, 10, 10, 3);
    EXPECT_THROW(generateFractions(run.session, sheet), FatalError) << stuck;
  }
}

}  // namespace
}  // namespace tabulon
