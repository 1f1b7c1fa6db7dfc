#include "families/whole/run_whole_numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <memory>

#include "devices/errors.hpp"
#include "harness.hpp"
#include "test_doubles.hpp"
#include "worksheet/digit_family.hpp"
#include "worksheet/sheet_run.hpp"

namespace tabulon {
namespace {

using testing::countOf;
using testing::Headless;

std::unique_ptr<Headless> playSheet(const std::string& keys) {
  return testing::playSheet(runWholeNumbers, keys, 7);
}

TEST(WholeNumberSheets, PrintedSheetsForEveryOperation) {
  struct Case {
    const char* golden;
    const char* keys;  // operation, digit counts, count, SPACE
  };
  const Case cases[] = {
      {"whole/addition_2_1_x6",
       "121"
       "6\r "},
      {"whole/subtraction_3_2_x9",
       "232"
       "9\r "},
      {"whole/multiplication_4_4_x6",
       "344"
       "6\r "},
      {"whole/division_2_1_x12",
       "421"
       "12\r "},
      {"whole/division_4_3_x15",
       "443"
       "15\r "},
  };
  for (const auto& c : cases) {
    const auto h = playSheet(c.keys);
    testing::expectGolden(c.golden, h->printed());
    // The same seed gives the same bytes.
    EXPECT_EQ(playSheet(c.keys)->port.bytes(), h->port.bytes()) << c.golden;
  }
}

TEST(WholeNumberSheets, PageRulesFollowTheProblemCount) {
  struct Case {
    const char* count;
    int worksheetFormFeeds;
    int worksheetContinuations;
    int keyFormFeeds;  // the last one follows the pica command
  };
  const Case cases[] = {
      {"3", 1, 0, 1}, {"12", 1, 0, 1}, {"15", 2, 1, 1}, {"48", 4, 3, 2}, {"96", 8, 7, 3},
  };
  for (const auto& c : cases) {
    const auto h = playSheet(std::string("121") + c.count + "\r ");
    const std::string text = h->printed();
    const auto keyStart = text.find("ANSWER KEY");
    const std::string worksheet = text.substr(0, keyStart);
    const std::string key = text.substr(keyStart);
    EXPECT_EQ(countOf(worksheet, "<FF>"), c.worksheetFormFeeds) << c.count;
    EXPECT_EQ(countOf(worksheet, "MATH WORKSHEET - WHOLE NUMBER ADDITION    SHEET #"),
              c.worksheetContinuations)
        << c.count;
    EXPECT_EQ(countOf(key, "<FF>"), c.keyFormFeeds) << c.count;
    // The first heading, and a continuation heading after every form feed but the last.
    EXPECT_EQ(countOf(key, "SHEET #"), c.keyFormFeeds) << c.count;
    // A key page that the last row filled holds only its heading.
    if (std::string(c.count) == "48") {
      EXPECT_TRUE(key.ends_with(" - 2 $\n\n\n<ESC>P\n<FF>\n")) << key;
    }
  }
}

TEST(WholeNumberSheets, ProblemsObeyTheirRulesForManySeeds) {
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    Headless h(testing::kSampleSite, seed);
    ProblemSet problems;
    problems.OperationCode = Operation::Divide;
    problems.firstDigits = 2 + static_cast<int>(seed % 3);
    problems.secondDigits = 1 + static_cast<int>(seed % problems.firstDigits);
    problems.count.typed = 99;
    generateProblems(h.session, wholeNumberRules(), problems);
    EXPECT_NE(problems.ProblemFirst[1], 2.0f) << "seed " << seed;
    for (int i = 1; i <= 99; ++i) {
      const float first = problems.ProblemFirst[i];
      const float second = problems.ProblemSecond[i];
      ASSERT_GE(first, 2.0f) << "seed " << seed << " problem " << i;
      ASSERT_GE(second, 1.0f);
      ASSERT_LT(second, first);
      ASSERT_NE(first, problems.ProblemFirst[i - 1]);
      ASSERT_EQ(problems.ProblemAnswer[i] * second + problems.ProblemRemainder[i], first);
      ASSERT_GE(problems.ProblemRemainder[i], 0.0f);
      ASSERT_LT(problems.ProblemRemainder[i], second);
    }
  }
}

TEST(WholeNumberSheets, PoolsWithoutAnAcceptableOperandDoNotHang) {
  // Sheet number, then pools where every first operand is 2 except one 30, and no second
  // operand is 1: after the 30, no problem can be made from these pools.
  std::vector<float> units = {0.5f};
  for (int k = 1; k <= 100; ++k) {
    units.push_back(k == 50 ? 0.305f : 0.025f);  // OperandA: 30 or 2
    units.push_back(0.55f);                      // OperandB: 5
  }
  ForcedRandom random(units);
  FixedSiteFile site(testing::kSampleSite);
  ScriptedHost host;
  MemoryPort port;
  Session session(host, port, random, site);
  ProblemSet problems;
  problems.OperationCode = Operation::Subtract;
  problems.firstDigits = 2;
  problems.secondDigits = 1;
  problems.count.typed = 6;
  generateProblems(session, wholeNumberRules(), problems);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_GE(problems.ProblemFirst[i], 2.0f);
    EXPECT_NE(problems.ProblemFirst[i], problems.ProblemFirst[i - 1]);
    EXPECT_GE(problems.ProblemSecond[i], 1.0f);
    EXPECT_LT(problems.ProblemSecond[i], problems.ProblemFirst[i]);
  }

  // A source that never varies cannot make problems at all: the run ends with a message.
  ForcedRandom stuck({}, 0.0f);
  Session stuckSession(host, port, stuck, site);
  EXPECT_THROW(generateProblems(stuckSession, wholeNumberRules(), problems), FatalError);
}

TEST(WholeNumberSheets, SingleValuesAndPausesShowOnPaperAndClock) {
  Headless h;
  ProblemSet problems;
  problems.OperationCode = Operation::Multiply;
  problems.firstDigits = 4;
  problems.count.typed = 12;
  problems.sheetLabel = " 1";
  problems.ProblemFirst.assign(13, 9999.0f);
  problems.ProblemSecond.assign(13, 9998.0f);
  problems.ProblemAnswer.assign(13, 9999.0f * 9998.0f);
  problems.ProblemRemainder.assign(13, 0.0f);
  printDigitSheet(h.session, wholeNumberRules(), problems, "Site");
  const std::string text = h.printed();
  EXPECT_EQ(countOf(text.substr(text.find("ANSWER KEY")), " 99,970,000"), 12);
  const std::vector<double>& waits = h.host.waits();
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_NEAR(waits[0], std::nearbyint(9 * 18.2) / 18.2, 1e-9);  // 12 x 0.8 = 9.6
  EXPECT_NEAR(waits[1], std::nearbyint(4 * 18.2) / 18.2, 1e-9);  // 12 / 2.4 just under 5
  EXPECT_EQ(worksheetPauseSeconds(30), 24);
  EXPECT_EQ(keyPauseSeconds(24), 9);
}

TEST(WholeNumberDialogue, ScreensFromOperationBarToPrinterPrompt) {
  const auto screen = [](const std::string& keys) {
    return testing::playKeys(runWholeNumbers, keys, 1234)->dump();
  };
  testing::expectGolden("whole/operation_bar", screen(""));
  testing::expectGolden("whole/dialogue_count", screen("321"));
  testing::expectGolden("whole/printer_prompt", screen("3219\r"));
}

TEST(WholeNumberDialogue, InvalidKeysAndCountsAreAskedAgain) {
  // 1 and 5 are not first digit counts; with 2 digits first, 3 is no second count; the
  // counts 0, empty, 1, 2, 4, 100 and 102 are cleared and read again.
  const auto h = playSheet("07" + std::string("\0H", 2) + "1" + "15a2" + "3" + "1" +
                           "0\r\r1\r2\r4\r100\r102\r6.4\r\x1b");
  EXPECT_TRUE(h->port.bytes().empty());
  EXPECT_EQ(h->row(1), "      1. Add Whole Numbers");
  EXPECT_EQ(h->row(5).substr(0, 47), "    Digits of the first number: (2 - 4)      2 ");
  EXPECT_EQ(h->row(7).substr(0, 47), "    Digits of the second number: (1 - 2)     1 ");
  EXPECT_EQ(h->row(10).substr(59, 12), " (1 -  6.4 )");
  EXPECT_EQ(h->row(10).substr(44, 2), " 6");  // the last problem number drawn
}

TEST(WholeNumberDialogue, FiveLeavesAtOnceAndEscapePrintsNothing) {
  const auto leaving = playSheet("5");
  EXPECT_EQ(leaving->session.OperationCode, Operation::Menu);
  EXPECT_EQ(leaving->row(5), "");
  EXPECT_TRUE(playSheet("1213\r\x1b")->port.bytes().empty());
}

TEST(WholeNumberDialogue, ACountWithAFractionPrintsTheRoundedNumberOfProblems) {
  // 5.6 passes as 6 does and makes the very sheet that 6 makes: six drawn problems, no
  // empty sixth one.
  const auto typed = playSheet("1215.6\r ");
  EXPECT_EQ(typed->port.bytes(), playSheet("1216\r ")->port.bytes());
  EXPECT_EQ(typed->row(10).substr(59, 12), " (1 -  5.6 )");
}

}  // namespace
}  // namespace tabulon
