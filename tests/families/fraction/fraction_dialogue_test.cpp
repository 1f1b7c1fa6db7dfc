#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "families/fraction/run_fractions.hpp"
#include "harness.hpp"

namespace tabulon {
namespace {

using testing::Headless;

// The operation, the maxima and the count, each typed answer ended by RETURN, then SPACE or
// ESC at the printer prompt; playKeys for a screen partway through.
std::unique_ptr<Headless> playKeys(const std::string& keys) {
  return testing::playKeys(runFractions, keys, 7);
}
std::unique_ptr<Headless> playSheet(const std::string& keys) {
  return testing::playSheet(runFractions, keys, 7);
}

TEST(FractionDialogue, ScreensFromOperationBarToPrinterPrompt) {
  testing::expectGolden("fraction/operation_bar", playKeys("")->dump());
  // The sample fraction stands in the box once both maxima are known.
  testing::expectGolden("fraction/dialogue_count", playKeys("230\r20\r")->dump());
  testing::expectGolden("fraction/printer_prompt", playKeys("230\r20\r12\r")->dump());
}

TEST(FractionDialogue, MenuItemFourLeadsToTheFractionScreen) {
  Headless h;
  h.host.type("\r4");
  EXPECT_FALSE(h.runProgram());  // the script ends while the operation bar waits
  EXPECT_EQ(h.row(1).substr(63), " FRACTIONS");
}

TEST(FractionDialogue, FiveLeavesAtOnceAndEscapePrintsNothing) {
  const auto leaving = playSheet("5");
  EXPECT_EQ(leaving->session.OperationCode, Operation::Menu);
  EXPECT_EQ(leaving->row(5), "");
  EXPECT_TRUE(leaving->host.scriptUsedUp());

  // Keys other than SPACE and ESC at the printer prompt change nothing.
  const auto escaped = playSheet("150\r50\r3\rxy" + std::string("\0;", 2) + "\x1b");
  EXPECT_TRUE(escaped->port.bytes().empty());
  EXPECT_TRUE(escaped->host.scriptUsedUp());
  EXPECT_EQ(escaped->port.jobs().size(), 0u);
}

TEST(FractionDialogue, EntriesOutOfRangeAreAskedAgain) {
  // 0, 6 to 9, letters and arrows pick no operation; maxima 9, 51 and an empty entry are
  // asked again; with a largest denominator of 10 only 10 is a largest numerator; the
  // counts 0, empty, 1, 2, 4, 100 and 102 are asked again, and 6.4 gives six problems.
  const auto h = playSheet("06a" + std::string("\0H", 2) + "3" + "9\r51\r\r10\r" + "11\r9\r10\r" +
                           "0\r\r1\r2\r4\r100\r102\r6.4\r\x1b");
  EXPECT_TRUE(h->host.scriptUsedUp());
  EXPECT_EQ(h->row(1), "      3. Multiply Fractions");
  EXPECT_EQ(h->row(5).substr(0, 47), "    Enter maximum denominator (10 - 50)     10 ");
  EXPECT_EQ(h->row(7).substr(0, 47), "    Enter maximum numerator (10 -  10 )     10 ");
  EXPECT_EQ(h->row(10).substr(59, 12), " (1 -  6.4 )");
  EXPECT_EQ(h->row(10).substr(44, 2), " 6");  // the last problem number drawn
}

TEST(FractionDialogue, ATypedMaximumWithAFractionIsKept) {
  const auto h = playSheet("112.5\r12.5\r3\r ");
  EXPECT_EQ(h->row(7).substr(0, 48), "    Enter maximum numerator (10 -  12.5 )   12.5");
  // Denominators up to 12 are drawn; the bars widen to the text " 12.5", the numbers stay.
  const std::string text = h->printed();
  EXPECT_NE(text.find("\n     ------- + -------           ------- + -------"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\n     --------                     --------"), std::string::npos);
}

TEST(FractionDialogue, ACountWithAFractionPrintsTheRoundedNumberOfProblems) {
  const auto h = playSheet("215\r10\r5.6\r ");
  const std::string text = h->printed();
  EXPECT_NE(text.find("\n4."), std::string::npos);
  EXPECT_EQ(text.find("\n7."), std::string::npos);
  EXPECT_EQ(h->row(10).substr(59, 12), " (1 -  5.6 )");
  // Every printed problem was drawn: no numerator of 0 on the worksheet.
  const std::string worksheet = text.substr(0, text.find("ANSWER KEY"));
  EXPECT_EQ(worksheet.find("    0"), std::string::npos) << worksheet;
}

}  // namespace
}  // namespace tabulon
