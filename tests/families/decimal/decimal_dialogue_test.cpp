#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "decimal_test_support.hpp"
#include "families/decimal/run_decimals.hpp"
#include "harness.hpp"

namespace tabulon {
namespace {

using testing::Headless;
using testing::lineOf;

std::unique_ptr<Headless> playKeys(const std::string& keys) {
  return testing::playKeys(runDecimals, keys, 5);
}
std::unique_ptr<Headless> playSheet(const std::string& keys) {
  return testing::playSheet(runDecimals, keys, 5);
}

TEST(DecimalDialogue, ScreensFromOperationBarToPrinterPrompt) {
  struct Case {
    const char* golden;
    const char* keys;
  };
  const Case cases[] = {
      {"decimal/operation_bar", ""},
      {"decimal/addition_second_digits",
       "1"
       "2\r"
       "3"},
      {"decimal/addition_printer_prompt",
       "1"
       "2\r"
       "32"
       "12\r"},
      // Key 4 clears the screen: only the chosen operation stays on row 1.
      {"decimal/division_cleared_screen", "4"},
      {"decimal/division_printer_prompt",
       "4"
       "3\r"
       "32"
       "9\r"},
  };
  for (const auto& c : cases) testing::expectGolden(c.golden, playKeys(c.keys)->dump());
}

TEST(DecimalDialogue, OperationKeysLeadWhereTheySay) {
  // 0, 6 to 9, a letter and an arrow key change nothing; 5 leaves at once.
  const auto leaving = playSheet("06789a" + std::string("\0H", 2) + "5");
  EXPECT_TRUE(leaving->host.scriptUsedUp());
  EXPECT_EQ(leaving->session.OperationCode, Operation::Menu);
  EXPECT_EQ(leaving->row(1).substr(0, 20), "   1. Add   2. Subtr");
  EXPECT_EQ(leaving->row(4), "");
  EXPECT_TRUE(leaving->port.bytes().empty());

  struct Case {
    const char* key;
    const char* row1;
    const char* sign;  // in column 58 of row 7, after the first digit count
  };
  const Case cases[] = {
      {"1", "      1. Add Decimals", "+"},
      {"2", "      2. Subtract Decimals", "-"},
      {"3", "      3. Multiply Decimals", "x"},
      {"4", "      4. Divide Decimals", "\xc3\xb7"},  // the division sign, shown as Unicode
  };
  for (const auto& c : cases) {
    const auto h = playKeys(std::string(c.key) + "1\r2");
    EXPECT_EQ(h->row(1), c.row1) << c.key;
    EXPECT_EQ(h->row(7).substr(57), c.sign) << c.key;
  }
}

TEST(DecimalDialogue, EntriesOutOfRangeAreAskedAgain) {
  // Places 0, empty, 4 and -1 are read again; with 3 places the first count takes only 2
  // or 3, the second only 1 to the first; counts 0, empty, 1, 2, 4, 100 and 102 are read
  // again. ESC at the printer prompt prints nothing.
  const auto h = playSheet(
      "1"
      "0\r\r4\r-1\r3\r"
      "4153"
      "43"
      "0\r\r1\r2\r4\r100\r102\r6\r\x1b");
  EXPECT_TRUE(h->port.bytes().empty());
  EXPECT_TRUE(h->host.scriptUsedUp());
  EXPECT_EQ(h->row(4), lineOf({{5, "Decimal places ? (1 - 3)"}, {46, "3"}}));
  EXPECT_EQ(h->row(6).substr(0, 47), "    Digits of the first number: (2 - 3)      3 ");
  EXPECT_EQ(h->row(8).substr(0, 47), "    Digits of the second number: (1 - 3)     3 ");
  EXPECT_EQ(h->row(11).substr(44, 2), " 6");  // the last problem number drawn
  EXPECT_EQ(h->row(11).substr(59, 10), " (1 -  6 )");

  // With 1 or 2 places the first count goes up to 4.
  const auto wide = playKeys(
      "2"
      "1\r"
      "4");
  EXPECT_EQ(wide->row(6).substr(0, 47), "    Digits of the first number: (2 - 4)      4 ");
}

TEST(DecimalDialogue, ExampleNumbersShowEveryDigitEndingInColumn68) {
  // 2 places, 3 and 1 digits: " 123.45" in columns 62 to 68, " 4.07" in 64 to 68.
  const auto h = playKeys(
      "1"
      "2\r"
      "31");
  const std::string first = h->row(6).substr(61, 7);
  const std::string second = h->row(8).substr(63, 5);
  EXPECT_EQ(first[0], ' ');
  EXPECT_EQ(first.find_first_not_of("0123456789", 1), 4u) << first;
  EXPECT_EQ(first[4], '.');
  EXPECT_NE(first[6], '0') << first;
  EXPECT_NE(first[1], '0') << first;
  EXPECT_EQ(second[2], '.') << second;
  EXPECT_NE(second[1], '0') << second;
  EXPECT_NE(second[4], '0') << second;
}

TEST(DecimalDialogue, ACountWithAFractionPrintsTheRoundedNumberOfProblems) {
  const auto h = playSheet(
      "1"
      "1\r"
      "21"
      "5.6\r ");
  const std::string text = h->printed();
  // Two worksheet rows and no third: problem 6 is the last.
  const std::string secondRow = "\n4.";
  const auto at = text.find(secondRow);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.substr(at + 57, 2), "6.");
  EXPECT_EQ(text.find("\n7."), std::string::npos) << text;
  EXPECT_EQ(h->row(11).substr(59, 12), " (1 -  5.6 )");
  // Every printed problem was drawn: problem 6 has a first operand above 10.
  EXPECT_NE(text.substr(at + 63, 7), "    0.0");
}

}  // namespace
}  // namespace tabulon
