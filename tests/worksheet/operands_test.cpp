/*
 * Tests the operand helpers on a headless session. fillOperands leaves slot zero at zero, fills
 * slots 1 to 100 with whole numbers that fit the given digit counts, and gives the same pools
 * again from the same seed.
 */
#include "worksheet/operands.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "harness.hpp"

namespace tabulon {
namespace {

TEST(Operands, FillDrawsWholeNumbersBelowThePowerOfTenAndLeavesIndexZero) {
  testing::Headless h;
  h.session.random.seedRandom(5);
  fillOperands(h.session, 2, 1);
  EXPECT_EQ(h.session.OperandA[0], 0.0f);
  EXPECT_EQ(h.session.OperandB[0], 0.0f);
  for (int k = 1; k <= 100; ++k) {
    EXPECT_EQ(h.session.OperandA[k], std::floor(h.session.OperandA[k]));
    // With 2 digits the A values stay at or below 99, and with 1 digit the B values stay at or
    // below 9.
    EXPECT_LE(h.session.OperandA[k], 99);
    EXPECT_LE(h.session.OperandB[k], 9);
  }
  // Reseeding with 5 and filling again must give an identical A pool, so the fill depends only on
  // the seed.
  const OperandPool first = h.session.OperandA;
  h.session.random.seedRandom(5);
  fillOperands(h.session, 2, 1);
  EXPECT_EQ(h.session.OperandA, first);
}

TEST(Operands, FillInterleavesTheTwoPools) {
  testing::Headless h;
  h.session.random.seedRandom(9);
  fillOperands(h.session, 4, 4);
  h.session.random.seedRandom(9);
  // Reseeding with 9 replays the same draws, so the first two draws are slot 1 of A and then slot
  // 1 of B. The pools are filled in turn, not one after the other.
  const float a1 = randomDigits(h.session, 4);
  const float b1 = randomDigits(h.session, 4);
  EXPECT_EQ(h.session.OperandA[1], a1);
  EXPECT_EQ(h.session.OperandB[1], b1);
}

TEST(Operands, RandomIntStaysInRangeAndModOfKeepsTheDividendsSign) {
  testing::Headless h;
  h.session.random.seedRandom(3);
  for (int i = 0; i < 10000; ++i) {
    EXPECT_EQ(randomInt(h.session, 1), 1);
    const int k = randomInt(h.session, 100);
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 100);
  }
  EXPECT_EQ(modOf(7, 3), 1);
  // The result takes the dividend's sign: -7 mod 3 is -1, while 7 mod -3 stays 1.
  EXPECT_EQ(modOf(-7, 3), -1);
  EXPECT_EQ(modOf(7, -3), 1);
  EXPECT_EQ(modOf(0, 5), 0);
}

}  // namespace
}  // namespace tabulon
