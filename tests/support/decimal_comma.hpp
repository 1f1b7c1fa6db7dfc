#pragma once
// Runs a test under a locale that writes six point four as "6,4", as many users' systems
// do; the process goes back to the "C" locale afterwards. Where the locale is missing the
// test is skipped, except in CI, where tools/setup makes it and its absence is a fault.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace tabulon::testing {

class DecimalCommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
      if (std::getenv("CI") != nullptr) FAIL() << "de_DE.UTF-8 is missing; tools/setup makes it";
      GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

}  // namespace tabulon::testing
