/*
 * Exercises the decimal family's problem generators. Seed sweeps run generateAddSubtract and
 * generateMultiplyDivide over every combination of places and digit counts, checking each operand,
 * each answer and its printed picture. ForcedRun replays chosen unit values through runDecimals to
 * pin the order of random draws (examples, sheet number, operand pools, problems) and the printed
 * results. Degenerate sources show that pools without an acceptable operand are refilled, and that
 * a source that never varies makes generation throw FatalError. Problem arrays are read from index
 * 1, and entry 0 serves as the predecessor of problem 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "decimal_test_support.hpp"
#include "devices/errors.hpp"
#include "devices/number_text.hpp"
#include "devices/screen_dump.hpp"
#include "families/decimal/decimal_double_rules.hpp"
#include "families/decimal/decimal_family.hpp"
#include "families/decimal/decimal_pictures.hpp"
#include "families/decimal/run_decimals.hpp"
#include "harness.hpp"
#include "test_doubles.hpp"

namespace tabulon {
namespace {

using testing::expectPrintedLine;
using testing::ForcedRandom;
using testing::Headless;
using testing::lineOf;
using testing::unitFor;

// 10^n as a double, the exclusive upper bound of an n-digit operand; for example, 3 digits give
// 1000.
double powerOfTen(int n) {
  return std::pow(10.0, n);
}

// Places and digit counts that cycle through every allowed combination.
DecimalSettings settingsForSeed(std::uint64_t seed) {
  DecimalSettings settings;
  // Places cycle with seed % 3, the first digit count with seed / 3 and the second with seed / 9.
  // For example, seed 7 gives 2 places, 2 + (2 % 3) = 4 first digits and 1 + (0 % 4) = 1 second
  // digit. With 3 places the first count stays at 2 or 3.
  settings.decimalPlaces = 1 + static_cast<int>(seed % 3);
  const int mostFirst = settings.decimalPlaces == 3 ? 3 : 4;
  settings.firstDigits = 2 + static_cast<int>((seed / 3) % (mostFirst - 1));
  settings.secondDigits = 1 + static_cast<int>((seed / 9) % settings.firstDigits);
  // A large typed count, so that each seed checks many problems.
  settings.count.typed = 99;
  return settings;
}

// Labels a failing assertion with the seed, settings and problem index, so that the case can be
// replayed.
std::string describe(std::uint64_t seed, const DecimalSettings& s, int i) {
  return "seed " + std::to_string(seed) + " places " + std::to_string(s.decimalPlaces) +
         " digits " + std::to_string(s.firstDigits) + "/" + std::to_string(s.secondDigits) +
         " problem " + std::to_string(i);
}

// Even seeds add and odd seeds subtract. The first operand must lie above 10 and below
// 10^firstDigits, and the second above 0 and below the first. The answer must equal first ± second
// in float arithmetic exactly, must be positive, and must fit the sum picture, where formatPicture
// marks a value that does not fit with '%'.
TEST(DecimalAddSubtract, OperandsObeyTheirRulesForManySeeds) {
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    Headless h(testing::kSampleSite, seed);
    const DecimalSettings s = settingsForSeed(seed);
    const Operation operation = seed % 2 == 0 ? Operation::Add : Operation::Subtract;
    const SingleProblems problems = generateAddSubtract(h.session, operation, s);
    const std::string sumPicture = sumPictureOf(s.decimalPlaces);
    for (int i = 1; i <= s.count.drawn(); ++i) {
      const float first = problems.ProblemFirst[i];
      const float second = problems.ProblemSecond[i];
      const float answer = problems.ProblemAnswer[i];
      ASSERT_GT(first, 10.0f) << describe(seed, s, i);
      ASSERT_LT(first, powerOfTen(s.firstDigits)) << describe(seed, s, i);
      ASSERT_GT(second, 0.0f) << describe(seed, s, i);
      ASSERT_LT(second, first) << describe(seed, s, i);
      ASSERT_EQ(answer, operation == Operation::Add ? first + second : first - second);
      ASSERT_GT(answer, 0.0f) << describe(seed, s, i);
      ASSERT_EQ(formatPicture(sumPicture, answer).find('%'), std::string::npos)
          << describe(seed, s, i);
    }
  }
}

// The pool value behind an operand, when the operand is one unchanged.
std::optional<std::int64_t> poolValueOf(double operand, double placeScale) {
  // Scales the operand to a whole pool value and accepts it within 1e-9; for example, 12.34 at
  // scale 100 gives 1234.
  const double scaled = operand * placeScale;
  const double whole = std::nearbyint(scaled);
  // A raised operand carries the excess of the Single 1.1, 2.4e-8 before scaling.
  if (std::abs(scaled - whole) > 1e-9) return std::nullopt;
  return static_cast<std::int64_t>(whole);
}

// Multiply/divide operands are doubles. The first must be at least kRaise and below
// 10^firstDigits, and the second above 0 and below 10^secondDigits. Both must differ from the
// previous problem's operands.
TEST(DecimalMultiplyDivide, OperandsObeyTheirRulesForManySeeds) {
  for (std::uint64_t seed = 1; seed <= 150; ++seed) {
    Headless h(testing::kSampleSite, seed);
    const DecimalSettings s = settingsForSeed(seed);
    const Operation operation = seed % 2 == 0 ? Operation::Multiply : Operation::Divide;
    const DoubleProblems problems = generateMultiplyDivide(h.session, operation, s);
    const double placeScale = s.placeScale();
    // 10^(2·places), the scale of product and quotient pictures; with 2 places, 100 × 100 = 10000.
    const std::int64_t quotientScale = static_cast<std::int64_t>(placeScale * placeScale);
    for (int i = 1; i <= s.count.drawn(); ++i) {
      const double first = problems.ProblemFirst[i];
      const double second = problems.ProblemSecond[i];
      const double answer = problems.ProblemAnswer[i];
      const std::string where = describe(seed, s, i);
      ASSERT_GE(first, kRaise) << where;
      ASSERT_LT(first, powerOfTen(s.firstDigits)) << where;
      ASSERT_GT(second, 0.0) << where;
      ASSERT_LT(second, powerOfTen(s.secondDigits)) << where;
      // Problem 1 differs from the 2 and 2 that stand before it.
      ASSERT_NE(first, problems.ProblemFirst[i - 1]) << where;
      ASSERT_NE(second, problems.ProblemSecond[i - 1]) << where;
      // Matches the cutAnswer rule that a text above 16 characters is drawn again.
      ASSERT_LE(numberString(answer).size(), 16u) << where;

      const auto a = poolValueOf(first, placeScale);
      const auto b = poolValueOf(second, placeScale);
      if (operation == Operation::Multiply) {
        const double product = first * second;
        // The tolerance is relative, so it covers the digits that cutAnswer trims from large and
        // small products alike.
        ASSERT_NEAR(answer, product, 1e-11 * std::max(1.0, product)) << where;
        // The key shows the exact product of two unraised operands, whatever noise the
        // cut left in its last digits (667.21799999999 prints as 667.218000).
        if (a && b) {
          // The integer product over the squared scale; for example, 12.3 × 4.5 at 1 place is 123
          // × 45 = 5535, and 5535 / 100 gives 55.35.
          const double exact = static_cast<double>(*a * *b) / static_cast<double>(quotientScale);
          ASSERT_EQ(formatPicture(productPictureOf(s.decimalPlaces), answer),
                    formatPicture(productPictureOf(s.decimalPlaces), exact))
              << where;
        }
        // Only four-digit operands with 1 or 2 places can outgrow the picture.
        if (formatPicture(productPictureOf(s.decimalPlaces), answer).find('%') !=
            std::string::npos) {
          // At 1 place, 9999999.995 is where the text reaches 10,000,000.00, one character wider
          // than the picture's 12.
          ASSERT_GE(answer, 9999999.995) << where;
        }
      } else {
        // Rounded half up to twice the places, worked out in whole numbers here; the key
        // shows that quotient (80.59999999999 prints as 80.60).
        if (a && b) {
          const std::string picture = productPictureOf(s.decimalPlaces);
          const auto printed = [&](std::int64_t n) {
            return formatPicture(picture,
                                 static_cast<double>(n) / static_cast<double>(quotientScale));
          };
          // twice / (2b) is floor(a·Q/b + 1/2), the scaled quotient rounded half up without
          // floating point. For 10.01 / 2.24 at 2 places: 20020224 / 448 = 44688, so 4.4688.
          const std::int64_t twice = 2 * *a * quotientScale + *b;
          const std::int64_t n = twice / (2 * *b);
          // At an exact half (10.01 / 2.24 = 4.46875) the quotient in floating point may
          // lie just below it and round down.
          const bool exactHalf = twice % (2 * *b) == 0;
          // At an exact half, either n or n - 1 is accepted; anywhere else the printed quotient
          // must be n.
          if (!exactHalf || formatPicture(picture, answer) != printed(n - 1)) {
            ASSERT_EQ(formatPicture(picture, answer), printed(n)) << where;
          }
        }
        // Whatever the operands, the scaled answer must lie within half a unit, plus 1e-6 slack,
        // of the true scaled quotient.
        const double exact = first / second * static_cast<double>(quotientScale);
        ASSERT_LE(std::abs(answer * static_cast<double>(quotientScale) - exact), 0.5 + 1e-6)
            << where;
        // Unlike products, quotients never outgrow the product picture.
        ASSERT_EQ(formatPicture(productPictureOf(s.decimalPlaces), answer).find('%'),
                  std::string::npos)
            << where;
      }
    }
  }
}

// A whole run from keys and chosen random values.
struct ForcedRun {
  // Members are built in declaration order, so session, declared last, is constructed after the
  // host, port, random and site it takes.
  explicit ForcedRun(std::vector<float> units) : random(std::move(units)) {}
  ScriptedHost host;
  MemoryPort port;
  FixedSiteFile site{testing::kSampleSite};
  ForcedRandom random;
  Session session{host, port, random, site};

  // The bytes sent to the port, rendered as text.
  std::string printed() const { return testing::printerText(port.bytes()); }
  std::string row(int r) const { return rowText(session.console, r); }
};

// Pools for 1 place and 2 + 2 digits: OperandA(k) = 100 + 8k (10.8 to 90.0) and
// OperandB(k) = 200 + k (20.1 to 30.0); an index unit of (k - 0.5) / 100 picks entry k.
std::vector<float> poolUnits() {
  // For each k, the units are ordered OperandA then OperandB, 200 in all. The draw counts asserted
  // below include all 200.
  std::vector<float> units;
  for (int k = 1; k <= 100; ++k) {
    units.push_back(unitFor(100 + 8 * k, 3));
    units.push_back(unitFor(200 + k, 3));
  }
  return units;
}

float pick(int k) {
  return (static_cast<float>(k) - 0.5f) / 100;
}

// Concatenates the lists in the given order, which is the order the run must consume them.
std::vector<float> joined(std::vector<std::vector<float>> parts) {
  std::vector<float> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Keys: addition, 1 place, 2 and 2 digits, 3 problems, SPACE. The examples 123 and 456 show as
// 12.3 and 45.6, the pools are filled, sheet 417 is drawn, and then the problems are drawn. Sums:
// 18.0 + 11.0 = 29.0, 50.0 + 20.1 = 70.1, 10.8 + 7.5 = 18.3.
TEST(DecimalDrawOrder, AddingDrawsExamplesThenPoolsThenSheetNumber) {
  const std::vector<float> examples = {unitFor(123, 3), unitFor(456, 3)};
  const std::vector<float> sheet = {unitFor(417, 3)};
  const std::vector<float> problems = {
      pick(10), pick(20),  0.5f,       // 18.0 and 22.0, halved to 11.0
      pick(50), pick(1),               // 50.0 and 20.1
      pick(1),  pick(100), 0.5f, 0.5f  // 10.8 and 30.0, halved twice to 7.5
  };
  ForcedRun run(joined({examples, poolUnits(), sheet, problems}));
  run.host.type(
      "1"
      "1\r"
      "22"
      "3\r"
      " ");
  ASSERT_NO_THROW(runDecimals(run.session));
  // The count must match exactly, so no unit beyond those listed was drawn.
  EXPECT_EQ(run.random.used(), 2 + 200 + 1 + problems.size());
  EXPECT_EQ(run.row(6).substr(63), " 12.3");
  EXPECT_EQ(run.row(8).substr(63), " 45.6");
  const std::string text = run.printed();
  EXPECT_NE(text.find("SHEET #  417 - 1 "), std::string::npos) << text;
  expectPrintedLine(
      text, {{1, "1."}, {7, "   18.0"}, {29, "2."}, {35, "   50.0"}, {57, "3."}, {63, "   10.8"}});
  expectPrintedLine(
      text, {{6, "+"}, {7, "   11.0"}, {34, "+"}, {35, "   20.1"}, {62, "+"}, {63, "    7.5"}});
  expectPrintedLine(
      text,
      {{1, "1."}, {7, "     29.0"}, {29, "2."}, {35, "     70.1"}, {57, "3."}, {63, "     18.3"}});
}

// Multiplication draws the sheet number before the pools. For problem 2 the first operand is
// redrawn before the second is drawn: 18.0 becomes 50.0, then 22.0 becomes 20.1. Products: 18 × 22
// = 396, 50 × 20.1 = 1005, 10.8 × 30 = 324.
TEST(DecimalDrawOrder, MultiplyingDrawsSheetNumberBeforePoolsAndRedrawsNeighbours) {
  const std::vector<float> examples = {unitFor(123, 3), unitFor(456, 3)};
  const std::vector<float> sheet = {unitFor(417, 3)};
  const std::vector<float> problems = {
      pick(10), pick(20),                      // 18.0 x 22.0
      pick(10), pick(50),  pick(20), pick(1),  // 18.0 and 22.0 again are drawn anew
      pick(1),  pick(100),                     // 10.8 x 30.0
  };
  ForcedRun run(joined({examples, sheet, poolUnits(), problems}));
  run.host.type(
      "3"
      "1\r"
      "22"
      "3\r"
      " ");
  ASSERT_NO_THROW(runDecimals(run.session));
  EXPECT_EQ(run.random.used(), 2 + 1 + 200 + problems.size());
  const std::string text = run.printed();
  EXPECT_NE(text.find("SHEET #  417 - 1 "), std::string::npos) << text;
  // The sheet label must appear both with two spaces and with one after the '#'.
  EXPECT_NE(text.find("SHEET # 417 - 1 "), std::string::npos) << text;
  expectPrintedLine(
      text, {{1, "1."}, {7, "   18.0"}, {29, "2."}, {35, "   50.0"}, {57, "3."}, {63, "   10.8"}});
  expectPrintedLine(
      text, {{6, "x"}, {7, "   22.0"}, {34, "x"}, {35, "   20.1"}, {62, "x"}, {63, "   30.0"}});
  expectPrintedLine(text, {{1, "1."},
                           {7, "      396.00"},
                           {29, "2."},
                           {35, "    1,005.00"},
                           {57, "3."},
                           {63, "      324.00"}});
}

// Host, port and site are function statics shared by every session made here, so only the random
// source differs. The caller's source must outlive the returned Session.
std::unique_ptr<Session> sessionWith(RandomSource& random) {
  static ScriptedHost host;
  static MemoryPort port;
  static FixedSiteFile site(testing::kSampleSite);
  return std::make_unique<Session>(host, port, random, site);
}

DecimalSettings smallSettings(int places, int firstDigits, int secondDigits, int count) {
  DecimalSettings s;
  s.decimalPlaces = places;
  s.firstDigits = firstDigits;
  s.secondDigits = secondDigits;
  s.count.typed = static_cast<float>(count);
  return s;
}

TEST(DecimalRedraws, PoolsWithoutAnAcceptableOperandAreFilledAfresh) {
  // Every second operand 0.5 (never above 1) for addition; every pool value 0 for
  // multiplication, so problem 2 cannot differ from problem 1 (1.1 and 1.1).
  std::vector<float> halves;
  std::vector<float> zeros = {0.0f};  // the sheet number comes before the pools here
  for (int k = 1; k <= 100; ++k) {
    halves.push_back(unitFor(345, 3));
    halves.push_back(unitFor(5, 2));
    zeros.push_back(0.0f);
    zeros.push_back(0.0f);
  }
  ForcedRandom addRandom(halves);
  const auto addSession = sessionWith(addRandom);
  const SingleProblems sums =
      generateAddSubtract(*addSession, Operation::Add, smallSettings(1, 2, 1, 6));
  for (int i = 1; i <= 6; ++i) {
    EXPECT_GT(sums.ProblemFirst[i], 10.0f);
    EXPECT_LT(sums.ProblemSecond[i], sums.ProblemFirst[i]);
  }

  ForcedRandom multiplyRandom(zeros);
  const auto multiplySession = sessionWith(multiplyRandom);
  const DoubleProblems products =
      generateMultiplyDivide(*multiplySession, Operation::Multiply, smallSettings(1, 2, 1, 6));
  // With every draw 0, problem 1 takes kRaise for both operands.
  EXPECT_EQ(products.ProblemFirst[1], kRaise);
  EXPECT_EQ(products.ProblemSecond[1], kRaise);
  // Each later operand must differ from its predecessor, which all-zero pools cannot supply, so
  // these values come from refilled pools.
  for (int i = 2; i <= 6; ++i) {
    EXPECT_NE(products.ProblemFirst[i], products.ProblemFirst[i - 1]);
    EXPECT_NE(products.ProblemSecond[i], products.ProblemSecond[i - 1]);
  }
}

// The source gives 0 on every draw. Each of the four operations must throw FatalError instead of
// redrawing without end.
TEST(DecimalRedraws, ASourceThatNeverVariesEndsTheRunInsteadOfHanging) {
  for (const Operation operation :
       {Operation::Add, Operation::Subtract, Operation::Multiply, Operation::Divide}) {
    ForcedRandom stuck(std::vector<float>(100000, 0.0f));
    const auto session = sessionWith(stuck);
    const DecimalSettings s = smallSettings(2, 3, 2, 6);
    if (operation == Operation::Add || operation == Operation::Subtract) {
      EXPECT_THROW(generateAddSubtract(*session, operation, s), FatalError);
    } else {
      EXPECT_THROW(generateMultiplyDivide(*session, operation, s), FatalError);
    }
  }
}

}  // namespace
}  // namespace tabulon
