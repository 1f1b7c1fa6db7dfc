/*
 * Checks printed decimal worksheets and answer keys. Whole runs through runDecimals are compared
 * with golden files, must repeat byte for byte, and must send one ended printer job. Page-break
 * counts are checked against the problem count. Hand-made problem sets passed to
 * printAddSubtractSheet and printMultiplyDivideSheet pin column alignment, '%' overflow,
 * long-division layout, console colours and the pauses after the key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "decimal_test_support.hpp"
#include "families/decimal/decimal_family.hpp"
#include "families/decimal/run_decimals.hpp"
#include "harness.hpp"

namespace tabulon {
namespace {

using testing::countOf;
using testing::expectPrintedLine;
using testing::Headless;
using testing::lineOf;
using testing::linesOf;

std::unique_ptr<Headless> playSheet(const std::string& keys) {
  return testing::playSheet(runDecimals, keys, 5);
}

// The first printed line that starts with `start`.
std::string lineStarting(const std::string& text, const std::string& start) {
  // A missing line gives a descriptive text instead of an empty string, so a failing EXPECT_EQ
  // shows what was sought.
  for (const std::string& line : linesOf(text)) {
    if (line.starts_with(start)) return line;
  }
  return "(no line starting \"" + start + "\")";
}

// The printed line after the first one that starts with `start`.
std::string lineAfter(const std::string& text, const std::string& start) {
  const std::vector<std::string> lines = linesOf(text);
  // n + 1 < size keeps lines[n + 1] in range, so a match on the last line counts as no match.
  for (std::size_t n = 0; n + 1 < lines.size(); ++n) {
    if (lines[n].starts_with(start)) return lines[n + 1];
  }
  return "(no line after \"" + start + "\")";
}

TEST(DecimalSheets, PrintedSheetsForEveryOperation) {
  struct Case {
    const char* golden;
    const char* keys;  // operation, places, digit counts, count, SPACE
  };
  const Case cases[] = {
      {"decimal/addition_2_3_2_x6",
       "1"
       "2\r"
       "32"
       "6\r "},
      {"decimal/subtraction_1_2_2_x6",
       "2"
       "1\r"
       "22"
       "6\r "},
      {"decimal/multiplication_1_4_4_x6",
       "3"
       "1\r"
       "44"
       "6\r "},
      {"decimal/multiplication_3_3_2_x3",
       "3"
       "3\r"
       "32"
       "3\r "},
      {"decimal/division_2_3_1_x15",
       "4"
       "2\r"
       "31"
       "15\r "},
      {"decimal/division_3_3_3_x3",
       "4"
       "3\r"
       "33"
       "3\r "},
  };
  for (const auto& c : cases) {
    const auto h = playSheet(c.keys);
    testing::expectGolden(c.golden, h->printed());
    // A second run from the same keys must send identical bytes.
    EXPECT_EQ(playSheet(c.keys)->port.bytes(), h->port.bytes()) << c.golden;
    ASSERT_EQ(h->port.jobs().size(), 1u) << c.golden;
    EXPECT_EQ(h->port.endedJobs(), 1) << c.golden;
  }
}

// A worksheet page holds up to 12 problems: 3 or 12 give 1 form feed, 15 give 2, 48 give 4 and 96
// give 8. Every page after the first starts with a continuation heading.
TEST(DecimalSheets, PageRulesFollowTheProblemCount) {
  struct Case {
    const char* operation;
    const char* count;
    int worksheetFormFeeds;
    int worksheetContinuations;
    int keyFormFeeds;  // the last one follows the pica command
  };
  const Case cases[] = {
      {"1", "3", 1, 0, 1},  {"1", "12", 1, 0, 1}, {"1", "15", 2, 1, 1}, {"1", "48", 4, 3, 2},
      {"3", "12", 1, 0, 1}, {"3", "15", 2, 1, 1}, {"3", "48", 4, 3, 2}, {"4", "12", 1, 0, 1},
      {"4", "15", 2, 1, 1}, {"4", "48", 4, 3, 2}, {"2", "96", 8, 7, 3},
  };
  for (const auto& c : cases) {
    const std::string what = std::string("operation ") + c.operation + " count " + c.count;
    // Keys: the operation, 2 places, 2 and 1 digits, the count, then SPACE.
    const auto h = playSheet(std::string(c.operation) +
                             "2\r"
                             "21" +
                             c.count + "\r ");
    const std::string text = h->printed();
    const auto keyStart = text.find("ANSWER KEY");
    const std::string worksheet = text.substr(0, keyStart);
    const std::string key = text.substr(keyStart);
    EXPECT_EQ(countOf(worksheet, "<FF>"), c.worksheetFormFeeds) << what;
    // Continuation headings start in column 1; the first heading is centred.
    EXPECT_EQ(countOf(worksheet, "\nMATH WORKSHEET"), c.worksheetContinuations) << what;
    EXPECT_EQ(countOf(key, "<FF>"), c.keyFormFeeds) << what;
    EXPECT_EQ(countOf(key, "\nANSWER KEY"), c.keyFormFeeds - 1) << what;
    // A key page that the last row filled holds only its heading.
    if (std::string(c.count) == "48") {
      // A division key ends with two pica commands before the form feed; the other operations end
      // with one.
      const std::string ending =
          std::string(c.operation) == "4" ? "<ESC>P\n<ESC>P\n<FF>\n" : "<ESC>P\n<FF>\n";
      EXPECT_TRUE(key.ends_with(" - 2 $\n\n\n" + ending)) << what << "\n" << key;
    }
  }
}

// A hand-made sheet of `count` problems, all alike.
template <typename Value>
DecimalProblems<Value> sameProblems(int count, std::vector<Value> first, std::vector<Value> second,
                                    std::vector<Value> answer) {
  // Entry 0 is set to 2 so that problems read from index 1. Each column is padded to count + 1 by
  // repeating its last given value; for example, with count 12 and three firsts, entries 4 to 12
  // all hold 10.45.
  DecimalProblems<Value> problems;
  problems.sheetLabel = " 417";
  for (auto* column : {&first, &second, &answer}) {
    column->insert(column->begin(), Value{2});
    column->resize(static_cast<std::size_t>(count + 1), column->back());
  }
  problems.ProblemFirst = first;
  problems.ProblemSecond = second;
  problems.ProblemAnswer = answer;
  return problems;
}

// Digit counts are fixed at 4 and 4, so the pictures depend only on the places.
DecimalSettings settingsOf(int places, int count) {
  DecimalSettings s;
  s.decimalPlaces = places;
  s.firstDigits = 4;
  s.secondDigits = 4;
  s.count.typed = static_cast<float>(count);
  return s;
}

TEST(DecimalSheets, StackedOperandsLineUpTheirDecimalPoints) {
  Headless h;
  // 0.004 stands for a second operand scaled below half a hundredth.
  const auto problems = sameProblems<float>(12, {45.6f, 1234.5f, 10.45f}, {3.07f, 0.004f, 9.99f},
                                            {48.67f, 1234.504f, 20.44f});
  printAddSubtractSheet(h.session, Operation::Add, settingsOf(2, 12), problems, "Site");
  const std::string text = h.printed();
  EXPECT_EQ(lineStarting(text, "1."), lineOf({{1, "1."},
                                              {7, "   45.60"},
                                              {29, "2."},
                                              {35, "1,234.50"},
                                              {57, "3."},
                                              {63, "   10.45"}}));
  EXPECT_EQ(
      lineAfter(text, "1."),
      lineOf(
          {{6, "+"}, {7, "    3.07"}, {34, "+"}, {35, "    0.00"}, {62, "+"}, {63, "    9.99"}}));
  // Nine underscores from column 6 cover the sign column and the 8-character operand field.
  const std::string underline(9, '_');
  EXPECT_EQ(lineAfter(text, "     +    3.07"),
            lineOf({{6, underline}, {34, underline}, {62, underline}}));
  // "10." ends in column 3; the field still starts in column 7.
  EXPECT_EQ(lineStarting(text, "10."), lineOf({{1, "10."},
                                               {7, "   10.45"},
                                               {29, "11."},
                                               {35, "   10.45"},
                                               {57, "12."},
                                               {63, "   10.45"}}));
  // The key: the answers through «######,.##» from the same columns.
  expectPrintedLine(text, {{1, "1."},
                           {7, "     48.67"},
                           {29, "2."},
                           {35, "  1,234.50"},
                           {57, "3."},
                           {63, "     20.44"}});
  EXPECT_NE(text.find("\nDATE ___/___/___ PERIOD ____  UNIT______________  NAME "
                      "________________________\n"),
            std::string::npos);
  // Three empty lines after the first heading.
  EXPECT_NE(text.find("SHEET #  417 - 1 $\n\n\n\n1."), std::string::npos) << text;
  // The worksheet status line starts in column 2: its last cell is still magenta after the
  // key's line, which ends in column 79.
  EXPECT_EQ(h.session.console.cellAt(23, 80).bg, 5);
  EXPECT_EQ(h.session.console.cellAt(23, 1).bg, 4);
}

TEST(DecimalSheets, ProductsThatOutgrowTheirPictureShowThePercentSign) {
  Headless h;
  // 4000 × 3000 outgrows the 1-place product picture and must print behind a '%'.
  const auto problems = sameProblems<double>(3, {4000.0, 12.3}, {3000.0, 4.5}, {12000000.0, 55.35});
  printMultiplyDivideSheet(h.session, Operation::Multiply, settingsOf(1, 3), problems, "Site");
  const std::string text = h.printed();
  expectPrintedLine(text, {{1, "1."},
                           {7, "%12,000,000.00"},
                           {29, "2."},
                           {35, "       55.35"},
                           {57, "3."},
                           {63, "       55.35"}});
  EXPECT_NE(text.find("\nSHEET # 417 - 1 $\n"), std::string::npos);
  // Multiplication leaves six line breaks after the first heading, where addition leaves four.
  EXPECT_NE(text.find("\nSHEET #  417 - 1 $\n\n\n\n\n\n1."), std::string::npos);
  EXPECT_NE(text.find("\nDATE ___/___/___ PERIOD ____ UNIT______________  NAME "
                      "_________________________\n"),
            std::string::npos);
  EXPECT_NE(h.session.console.cellAt(23, 80).bg, 5);
}

TEST(DecimalSheets, LongDivisionColumnsFollowThePlaces) {
  struct Case {
    int places;
    double dividend, divisor, quotient;
    std::string bars;      // the first line of a row
    std::string problems;  // the second
    std::string answers;
  };
  // The bar is 9 characters at 2 places and 10 at 3, and the problem line reads divisor, ')',
  // dividend.
  const Case cases[] = {
      {2, 12.25, 0.5, 24.5,
       lineOf({{2, "1."},
               {15, std::string(9, '_')},
               {30, "2."},
               {43, std::string(9, '_')},
               {58, "3."},
               {71, std::string(9, '_')}}),
       lineOf({{6, "    0.50 )   12.25"}, {34, "    0.50 )   12.25"}, {62, "    0.50 )   12.25"}}),
       lineOf({{1, "1."},
               {7, "       24.5000"},
               {29, "2."},
               {35, "       24.5000"},
               {57, "3."},
               {63, "       24.5000"}})},
      // The third bar and dividend end in column 80, and such a full line is followed by
      // an empty one on paper.
      {3, 999.999, 0.007, 142857,
       lineOf({{2, "1."},
               {15, std::string(10, '_')},
               {30, "2."},
               {43, std::string(10, '_')},
               {58, "3."},
               {71, std::string(10, '_')}}),
       lineOf({{5, "    0.007 )  999.999"},
               {33, "    0.007 )  999.999"},
               {61, "    0.007 )  999.999"}}),
       lineOf({{1, "1."},
               {7, "   142,857.000000"},
               {29, "2."},
               {35, "   142,857.000000"},
               {57, "3."},
               {63, "   142,857.000000"}})},
  };
  for (const auto& c : cases) {
    Headless h;
    const auto problems = sameProblems<double>(3, {c.dividend}, {c.divisor}, {c.quotient});
    printMultiplyDivideSheet(h.session, Operation::Divide, settingsOf(c.places, 3), problems,
                             "Site");
    const std::string text = h.printed();
    const std::string elite = "<ESC>M\n";
    // The first row starts right after the first elite-pitch command.
    const std::string row = text.substr(text.find(elite) + elite.size());
    // At 3 places the row ends in column 80, and each full line is followed by an empty one.
    const std::string fullLineGap = c.places == 3 ? "\n" : "";
    EXPECT_TRUE(row.starts_with(c.bars + "\n" + fullLineGap + c.problems + "\n" + fullLineGap))
        << c.places << "\n"
        << row;
    EXPECT_NE(text.find("<ESC>P\n\n" /* the key heading at pica pitch */), std::string::npos);
    EXPECT_NE(text.find(c.answers + "\n"), std::string::npos) << c.places << "\n" << text;
    // Two pauses after the key: 3 problems wait 2, 1 and 1 seconds.
    ASSERT_EQ(h.host.waits().size(), 3u);
    // nearbyint(18.2) is 18, so the third wait must be 18 / 18.2, about 0.989.
    EXPECT_NEAR(h.host.waits()[2], std::nearbyint(18.2) / 18.2, 1e-9);
  }
}

}  // namespace
}  // namespace tabulon
