/*
 * Pins fixed rules of the decimal family. These are the operand, sum and product pictures chosen
 * by the number of places, and how formatPicture rounds values into them. They also cover the
 * raise applied to small multiply/divide operands, cutAnswer and roundedQuotient on worked
 * products and quotients, and numberOfText reading number texts whatever the C locale.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "devices/number_text.hpp"
#include "families/decimal/decimal_double_rules.hpp"
#include "families/decimal/decimal_pictures.hpp"

namespace tabulon {
namespace {

// Each picture holds the given number of places, and the product picture holds twice as many. Both
// date lines must be 79 characters long.
TEST(DecimalPictures, PlacesGiveThePictures) {
  struct Case {
    int places;
    const char* operand;
    const char* sum;
    const char* product;
  };
  const Case cases[] = {
      {1, "####,.#", "######,.#", "########,.##"},
      {2, "####,.##", "######,.##", "########,.####"},
      {3, "####,.###", "######,.###", "#########,.######"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(operandPictureOf(c.places), c.operand) << c.places;
    EXPECT_EQ(sumPictureOf(c.places), c.sum) << c.places;
    EXPECT_EQ(productPictureOf(c.places), c.product) << c.places;
  }
  EXPECT_EQ(kAddSubtractDateLine.size(), 79u);
  EXPECT_EQ(kMultiplyDivideDateLine.size(), 79u);
}

TEST(DecimalPictures, ValuesPrintRoundedToTheirPlaces) {
  struct Case {
    std::string picture;
    Number value;
    const char* text;
  };
  const Case cases[] = {
      {operandPictureOf(2), 45.6f, "   45.60"},
      {operandPictureOf(2), 1234.5f, "1,234.50"},
      {operandPictureOf(1), 2.35f, "    2.3"},    // a Single just below 2.35
      {operandPictureOf(2), 0.004f, "    0.00"},  // scaled below half a hundredth
      {operandPictureOf(3), 999.999f, "  999.999"},
      {sumPictureOf(2), 9999.99f + 999.99f, " 10,999.98"},
      {productPictureOf(1), 55.35, "       55.35"},
      {productPictureOf(2), 35.0, "       35.0000"},
      {productPictureOf(2), 24.5, "       24.5000"},
      {productPictureOf(3), 999999.999999, "   999,999.999999"},
      // Four-digit operands with 1 or 2 places can outgrow the product picture.
      {productPictureOf(1), 4000.0 * 3000.0, "%12,000,000.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatPicture(c.picture, c.value), c.text) << c.picture << " " << c.value.value;
  }
}

// A first operand of 10.0 is raised but 10.01 is not. A second operand of 0 is raised but 0.01 is
// not. The raised value prints with kRaise added, for example 7.25 + 1.1 = 8.35.
TEST(DecimalDoubleRules, OperandsAtOrBelowTheirLimitAreRaisedOnce) {
  struct Case {
    double drawn;
    bool first;
    double expected;
    const char* printed;  // with 2 places
  };
  const Case cases[] = {
      {7.25, true, 7.25 + kRaise, "    8.35"}, {0.0, true, kRaise, "    1.10"},
      {10.0, true, 10.0 + kRaise, "   11.10"}, {10.01, true, 10.01, "   10.01"},
      {3.45, true, 3.45 + kRaise, "    4.55"}, {0.0, false, kRaise, "    1.10"},
      {0.01, false, 0.01, "    0.01"},         {7.25, false, 7.25, "    7.25"},
  };
  // kRaise is the float nearest 1.1 widened to double, so it is slightly above 1.1 yet prints as
  // 1.10.
  EXPECT_EQ(kRaise, 1.10000002384185791015625);
  for (const auto& c : cases) {
    const double value = c.first ? raisedFirst(c.drawn) : raisedSecond(c.drawn);
    EXPECT_EQ(value, c.expected) << c.drawn << (c.first ? " first" : " second");
    EXPECT_EQ(formatPicture(operandPictureOf(2), value), c.printed) << c.drawn;
  }
}

// The third argument of roundedQuotient is 10^(2·places). For example, 0.5 / 4 × 100 = 12.5 rounds
// up to 13, giving 0.13, and 1.1 / 9999.9 × 100 ≈ 0.011 rounds to 0.
TEST(DecimalDoubleRules, WorkedProductsAndQuotients) {
  struct Case {
    const char* what;
    double answer;
    double expected;
    int places;
    const char* printed;
  };
  const Case cases[] = {
      {"12.3 x 4.5", cutAnswer(123 / 10.0 * (45 / 10.0)), 55.35, 1, "       55.35"},
      {"10.5 / 0.3", cutAnswer(roundedQuotient(1050 / 100.0, 30 / 100.0, 1e4f)), 35, 2,
       "       35.0000"},
      {"12.34 / 5.67", cutAnswer(roundedQuotient(1234 / 100.0, 567 / 100.0, 1e4f)), 2.1764, 2,
       "        2.1764"},
      {"12.25 / 0.5", cutAnswer(roundedQuotient(1225 / 100.0, 50 / 100.0, 1e4f)), 24.5, 2,
       "       24.5000"},
      // Half a unit of the last place rounds up: 0.5 / 4 = 0.125 gives 0.13.
      {"0.5 / 4.0", cutAnswer(roundedQuotient(5 / 10.0, 40 / 10.0, 1e2f)), 0.13, 1, "        0.13"},
      {"1.1 / 9999.9", cutAnswer(roundedQuotient(kRaise, 99999 / 10.0, 1e2f)), 0, 1,
       "        0.00"},
      {"1.234 / 0.007", cutAnswer(roundedQuotient(1234 / 1000.0, 7 / 1000.0, 1e6f)), 176.285714, 3,
       "       176.285714"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.answer, c.expected) << c.what;
    EXPECT_EQ(formatPicture(productPictureOf(c.places), c.answer), c.printed) << c.what;
  }
}

TEST(DecimalDoubleRules, LongAnswersKeepFifteenCharactersOfTheirText) {
  struct Case {
    double answer;
    double cut;
    std::size_t textLength;  // of the cut answer; above 16 the problem is drawn again
  };
  const Case cases[] = {
      // " 37.57500010728836": the raised 7.25 times 4.5.
      {(7.25 + kRaise) * 4.5, 37.57500010728, 15},
      {(0.0 + kRaise) * (0.0 + kRaise), 1.210000052452, 15},
      {12.34 / 5.67, 2.176366843033, 15},
      // A double cannot hold all the digits of 99998000.00999, so its text grows again.
      {9999.9 * 9999.9, 99998000.00999, 18},
      // " 6.781100000000001D-02": the digits are cut, the exponent stays.
      {67811 / 1000.0 * (1 / 1000.0), 0.067811, 8},
      {12300 / 1e6 + 1e-17, 0.0123, 6},
      // Short texts stay as they are.
      {56.088, 56.088, 7},
      {0.0, 0.0, 2},
  };
  // Checks both the cut value and the length of the text it renders back to.
  for (const auto& c : cases) {
    EXPECT_EQ(cutAnswer(c.answer), c.cut) << numberString(c.answer);
    EXPECT_EQ(numberString(cutAnswer(c.answer)).size(), c.textLength) << numberString(c.answer);
  }
}

TEST(DecimalDoubleRules, NumberTextsReadBackWhateverTheLocale) {
  // Copied into a std::string because the pointer setlocale returns may be overwritten by the next
  // setlocale call.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // a decimal comma, where the C library honours it
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {" 56.08799999999", 56.08799999999},
      {"-.25", -0.25},
      {" .000001", 0.000001},
      {" 1.5D-07", 1.5e-7},
      {" 0", 0.0},
      {" 12,000", 12.0},
  };
  // " 12,000" reads as 12, so a comma ends the number; it neither groups digits nor marks
  // decimals.
  for (const auto& c : cases) EXPECT_EQ(numberOfText(c.text), c.value) << c.text;
  std::setlocale(LC_ALL, before.c_str());
}

}  // namespace
}  // namespace tabulon
