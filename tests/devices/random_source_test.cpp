/*
 * Tests the generator: one seed gives the same values, pinned so they must match with any
 * compiler, and a changed seed gives others. Unit values stay in [0, 1) on a grid of 2^-24 with a
 * mean near one half, and a generator built with a fixed seed ignores every seed passed later.
 */
#include "devices/random_source.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace tabulon {
namespace {

TEST(Generator, SameSeedSameNumbersOnEveryPlatform) {
  Generator random;
  random.seedRandom(36000.0);
  // Pinned values: the generator is our own, so these hold with every compiler.
  const float first = random.randomUnit();
  const float second = random.randomUnit();
  EXPECT_EQ(first, 0x1.9d2914p-1f);
  EXPECT_EQ(second, 0x1.e4858ep-1f);
  random.seedRandom(36000.0);
  EXPECT_EQ(random.randomUnit(), first);
  EXPECT_EQ(random.randomUnit(), second);
  random.seedRandom(36000.5);
  // A seed differing only in its fraction still changes the first value.
  EXPECT_NE(random.randomUnit(), first);
}

TEST(Generator, UnitValuesAreOnAGridOf2ToTheMinus24AndBelowOne) {
  Generator random;
  random.seedRandom(1.0);
  double sum = 0;
  for (int i = 0; i < 100000; ++i) {
    const float u = random.randomUnit();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    ASSERT_EQ(u * 16777216.0f, std::floor(u * 16777216.0f));
    sum += u;
  }
  EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

TEST(Generator, FixedSeedReplacesEverySeedThatIsPassed) {
  Generator a(42);
  Generator b(42);
  a.seedRandom(100.0);
  b.seedRandom(70000.0);
  EXPECT_EQ(a.randomUnit(), b.randomUnit());
}

}  // namespace
}  // namespace tabulon
