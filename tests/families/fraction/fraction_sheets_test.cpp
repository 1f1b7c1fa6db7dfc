/*
 * Plays whole fraction dialogues through runFractions and checks the printed output against golden
 * files. It also checks where form feeds and continuation headings fall for various problem
 * counts. Last, it prints a hand-made sheet through printFractionSheet to pin the columns of each
 * field. Keys are the operation digit with no RETURN, then the two maxima and the count, each
 * ended by RETURN, then SPACE to print.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>

#include "families/fraction/fraction_printing.hpp"
#include "families/fraction/run_fractions.hpp"
#include "harness.hpp"

namespace tabulon {
namespace {

using testing::countOf;
using testing::Headless;
using testing::linesOf;

std::unique_ptr<Headless> playSheet(const std::string& keys) {
  return testing::playSheet(runFractions, keys, 7);
}

TEST(FractionSheets, PrintedSheetsForEveryOperation) {
  struct Case {
    const char* golden;
    const char* keys;  // operation, maxima, count, SPACE
  };
  // The last case types a largest denominator of 12.5 after operation 2.
  const Case cases[] = {
      {"fraction/addition_50_50_x12", "150\r50\r12\r "},
      {"fraction/subtraction_20_15_x12", "220\r15\r12\r "},
      {"fraction/multiplication_10_10_x12", "310\r10\r12\r "},
      {"fraction/division_30_20_x12", "430\r20\r12\r "},
      {"fraction/subtraction_12.5_12_x3", "212.5\r12\r3\r "},
  };
  for (const auto& c : cases) {
    const auto h = playSheet(c.keys);
    EXPECT_EQ(h->port.endedJobs(), 1) << c.golden;
    testing::expectGolden(c.golden, h->printed());
    // The same seed gives the same bytes.
    EXPECT_EQ(playSheet(c.keys)->port.bytes(), h->port.bytes()) << c.golden;
  }
}

TEST(FractionSheets, PageRulesFollowTheProblemCount) {
  struct Case {
    const char* count;
    int worksheetFormFeeds;
    int worksheetContinuations;
    int keyFormFeeds;  // the last one comes before the pica command
  };
  // The worksheet holds 15 problems a page, so 18 problems take 2 pages and 60 take 4. The key
  // holds 30 a page and opens another page when one fills: 30 gives 2 form feeds and 90 gives 4.
  // Every page after the first opens with a continuation heading.
  const Case cases[] = {
      {"3", 1, 0, 1},  {"15", 1, 0, 1}, {"18", 2, 1, 1},
      {"30", 2, 1, 2}, {"60", 4, 3, 3}, {"90", 6, 5, 4},
  };
  for (const auto& c : cases) {
    const auto h = playSheet(std::string("350\r50\r") + c.count + "\r ");
    ASSERT_EQ(h->port.endedJobs(), 1) << c.count;
    const std::string text = h->printed();
    // The first "<ESC>P" followed by a blank line splits the worksheet from the key.
    const auto keyStart = text.find("<ESC>P\n\n");
    const std::string worksheet = text.substr(0, keyStart);
    const std::string key = text.substr(keyStart);
    EXPECT_EQ(countOf(worksheet, "<FF>"), c.worksheetFormFeeds) << c.count;
    EXPECT_EQ(countOf(worksheet, "MATH WORKSHEET - MULTIPLICATION OF FRACTIONS" +
                                     std::string(12, ' ') + "SHEET #"),
              c.worksheetContinuations)
        << c.count;
    // A worksheet page ends after the row of its fifteenth problem.
    std::size_t formFeed = 0;
    // Problems print three to a row, so page 1 must hold problem 13, the start of its last row,
    // before its form feed, and problem 16 after it.
    for (int page = 1; page < c.worksheetFormFeeds; ++page) {
      formFeed = worksheet.find("<FF>", formFeed + 1);
      EXPECT_LT(worksheet.find("\n" + std::to_string(15 * page - 2) + "."), formFeed);
      EXPECT_GT(worksheet.find("\n" + std::to_string(15 * page + 1) + "."), formFeed);
    }
    EXPECT_EQ(countOf(key, "<FF>"), c.keyFormFeeds) << c.count;
    EXPECT_EQ(
        countOf(key, "ANSWER KEY - MULTIPLICATION OF FRACTIONS" + std::string(2, ' ') + "SHEET #"),
        c.keyFormFeeds - 1)
        << c.count;
    // A key page that the last row filled holds only its heading.
    if (std::string(c.count) == "30" || std::string(c.count) == "90") {
      // The expected heading number is the count over 30 plus 1: 2 for 30 problems, 4 for 90.
      EXPECT_TRUE(key.ends_with(" - " + std::to_string(std::stoi(c.count) / 30 + 1) +
                                " $\n\n\n<FF>\n<ESC>P\n"))
          << key;
    }
    // The printed text ends with a form feed and then the pica command.
    EXPECT_TRUE(text.ends_with("<FF>\n<ESC>P\n")) << c.count;
  }
}

// Twelve problems 3/4 + 1/2, but problem 10 is 48/49 + 49/48, the largest answer there is.
FractionSheet handMadeSheet() {
  // The problems and answers are written in directly, with no drawing or solving, so printing
  // alone decides what appears.
  FractionSheet sheet;
  sheet.OperationCode = Operation::Add;
  sheet.maxDenominator = 50;
  sheet.maxNumerator = 50;
  sheet.count.typed = 12;
  sheet.sheetLabel = " 417";
  sheet.resizeProblems();
  for (int k = 1; k <= 12; ++k) {
    const bool largest = k == 10;
    sheet.FirstNumerator[k] = largest ? 48 : 3;
    sheet.FirstDenominator[k] = largest ? 49 : 4;
    sheet.SecondNumerator[k] = largest ? 49 : 1;
    sheet.SecondDenominator[k] = largest ? 48 : 2;
    sheet.AnswerNumerator[k] = largest ? 4705 : 5;
    sheet.AnswerDenominator[k] = largest ? 2352 : 4;
  }
  return sheet;
}

TEST(FractionSheets, FieldsStandInTheirColumnsForOneAndTwoDigitProblems) {
  Headless h;
  printFractionSheet(h.session, handMadeSheet(), "Site");
  const std::vector<std::string> lines = linesOf(h.printed());
  // Returns -1 for a line that is absent; the ASSERT_GE checks below stop the test before lines is
  // indexed with it.
  const auto at = [&](const std::string& line) {
    const auto found = std::find(lines.begin(), lines.end(), line);
    return found == lines.end() ? -1 : static_cast<int>(found - lines.begin());
  };
  // Label in columns 1-2, fields in 5-9 and 13-17 (digits 3 and 1 in 9 and 17), bars and
  // operator in 6-18; the same for problems 2 and 3 from columns 29 and 59.
  const int first =
      at("1.      3       1           2.      3       1             3.      3       1");
  ASSERT_GE(first, 0) << h.printed();
  EXPECT_EQ(lines[first + 1],
            "     ----- + -----               ----- + -----                 ----- + -----");
  EXPECT_EQ(lines[first + 2],
            "        4       2                   4       2                     4       2");
  // Problems 9 and 10 keep the same fields; 4705 and 2352 fill theirs.
  const int nine =
      at("7.      3       1           8.      3       1             9.      3       1");
  ASSERT_GE(nine, 0);
  // The label "10." fills columns 1 to 3, yet the number fields keep the columns they have in
  // problem 1.
  const int ten = at("10.    48      49           11.     3       1             12.     3       1");
  ASSERT_GE(ten, 0) << h.printed();
  // The largest problem keeps the five-dash bars; the fields do not widen.
  EXPECT_EQ(lines[ten + 1], lines[first + 1]);
  EXPECT_EQ(lines[ten + 2],
            "       49      48                   4       2                     4       2");

  // The key: fields in 6-10, 35-39 and 66-70 under six-dash bars.
  const int keyFirst = at("1.       5                   2.       5                     3.       5");
  ASSERT_GE(keyFirst, 0);
  EXPECT_EQ(lines[keyFirst + 1],
            "     ------                       ------                         ------");
  EXPECT_EQ(lines[keyFirst + 2],
            "         4                            4                              4");
  // The key prints 4705 and 2352 with a thousands comma, inside the same five columns as a
  // one-digit answer.
  const int keyTen = at("10.  4,705                   11.      5                     12.      5");
  ASSERT_GE(keyTen, 0);
  EXPECT_EQ(lines[keyTen + 1], lines[keyFirst + 1]);
  EXPECT_EQ(lines[keyTen + 2],
            "     2,352                            4                              4");
}

}  // namespace
}  // namespace tabulon
