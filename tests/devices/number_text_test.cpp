#include "devices/number_text.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace tabulon {
namespace {

struct PlainCase {
  Number value;
  const char* text;
};

TEST(PlainNumberText, WritesSignPlaceAndSevenOrSixteenDigits) {
  const PlainCase cases[] = {
      {0.0f, " 0"},
      {-5.0f, "-5"},
      {0.25f, " .25"},
      {-0.25f, "-.25"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {3.14159265f, " 3.141593"},
      {1000000.0f, " 1000000"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {0.001f, " .001"},
      {0.0000001f, " .0000001"},
      {0.00000015f, " 1.5E-07"},
      {0.01234567f, " 1.234567E-02"},
      {123456789.0f, " 1.234568E+08"},
      {99970000.0f, " 9.997E+07"},
      {std::int16_t{7}, " 7"},
      {std::int16_t{-32768}, "-32768"},
      {std::int32_t{-86390}, "-86390"},
      {0.1, " .1"},
      {1.0 / 3.0, " .3333333333333333"},
      {1e17, " 1D+17"},
      {9999999.5f, " 1E+07"},  // rounding carries into a new digit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plainNumberText(c.value), c.text) << "value " << c.value.value;
  }
}

TEST(PlainNumberText, NumberStringIsTheSameTextAndPrintingAddsOneBlank) {
  EXPECT_EQ(numberString(std::int16_t{7}), " 7");
  EXPECT_EQ(bareNumberText(std::int16_t{12}), "12");
}

struct PictureCase {
  const char* picture;
  Number value;
  const char* text;
};

TEST(FormatPicture, RightAlignsRoundsAndOverflows) {
  const PictureCase cases[] = {
      {"##", 5.0f, " 5"},
      {"##", 12.0f, "12"},
      {"##", 123.0f, "%123"},
      {"##", -5.0f, "-5"},
      {"##", -12.0f, "%-12"},
      {"##", 0.0f, " 0"},
      {"##", 2.5f, " 3"},
      {"###", 7.0f, "  7"},
      {"#,###", 1234.0f, "1,234"},
      {"####,", 1234.0f, "1,234"},
      {"####,", 12345.0f, "%12,345"},
      {"##,###", 12345.0f, "12,345"},
      {"#,###,###", 1234567.0f, "1,234,567"},
      {"#,###,###", 12345.0f, "   12,345"},
      {"#,###,###", -12345.0f, "  -12,345"},
      {"###,###,###", 98765432.0f, " 98,765,432"},
      {"###,###,###", 123456789.0f, "123,456,792"},
      {"###,###,###", 9999.0f * 9998.0f, " 99,970,000"},
      {"###,###,###", -99970000.0f, "-99,970,000"},
      {"###,###", -19998.0f, "-19,998"},
      {"####,.##", 1234.5f, "1,234.50"},
      {"####,.##", 0.25f, "    0.25"},
      {"####,.##", -0.25f, "   -0.25"},
      {"######,.##", 12345.678f, " 12,345.68"},
      {"#.#", 2.35f, "2.3"},  // the Single is just below 2.35
      {"#.#", 2.25f, "2.3"},  // exact halves round away from zero
      {"##", 123456.0f, "%123456"},
      {"##", 1234567.0f, "%1.234567E+06"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatPicture(c.picture, c.value), c.text)
        << "picture \"" << c.picture << "\" value " << c.value.value;
  }
}

}  // namespace
}  // namespace tabulon
