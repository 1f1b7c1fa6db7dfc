/*
 * Drives the worksheet screens on a headless session and checks single cells, row text and a
 * golden screen dump. It also checks the elapsed-time line of the printer prompt and the key
 * handshake that waits for the go-ahead to print.
 */
#include "worksheet/screens.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"

namespace tabulon {
namespace {

TEST(WorksheetScreens, OperationBarWorkingBoxAndPrinterPrompt) {
  testing::Headless h;
  Console& console = h.session.console;
  showOperationBar(console, "WHOLE NUMBERS");
  showWorkingBox(console);
  EXPECT_EQ(h.row(16), std::string(34, ' ') + "WORKING...");
  EXPECT_EQ(console.cellAt(16, 34), (Cell{' ', 30, 4}));  // blinking yellow on red
  // Columns 20 and 58 carry the box colours on rows 16 and 19, and column 59 is back to 7 on 0.
  EXPECT_EQ(console.cellAt(16, 20), (Cell{' ', 14, 4}));
  EXPECT_EQ(console.cellAt(19, 58), (Cell{' ', 14, 4}));
  EXPECT_EQ(console.cellAt(19, 59), (Cell{' ', 7, 0}));
  h.host.advance(12.3);
  // The start time is the clock minus the 12.3 seconds just advanced, rounded by toWhole.
  showPrinterPrompt(h.session, toWhole(h.host.clockSeconds() - 12.3));
  testing::expectGolden("screens/printer_prompt", h.dump());
}

TEST(WorksheetScreens, ElapsedTimeIsRoundedAfterTheStartIsRounded) {
  struct Case {
    double clockAtStart;
    double seconds;
    const char* row18;
  };
  // The start is rounded before the elapsed time is taken. 100.6 rounds to 101 and the clock ends
  // at 101.0, so the time is 0. 100.4 rounds to 100 and the clock ends at 100.8, so the time is 1.
  const Case cases[] = {
      {100.6, 0.4, " Time:  0  seconds"},
      {100.4, 0.4, " Time:  1  seconds"},
      {1000, 125, " Time:  125  seconds"},
      {86395, -86390, " Time: -86390  seconds"},  // past midnight the clock starts again
  };
  for (const auto& c : cases) {
    testing::Headless h(testing::kSampleSite, 1);
    // Advancing by the difference puts the clock exactly at the case's start time.
    h.host.advance(c.clockAtStart - h.host.clockSeconds());
    const std::int32_t start = toWhole(h.host.clockSeconds());
    h.host.advance(c.seconds);
    showPrinterPrompt(h.session, start);
    EXPECT_EQ(h.row(18), std::string(28, ' ') + c.row18) << "start " << c.clockAtStart;
  }
}

TEST(WorksheetScreens, HandshakeSwallowsOtherKeysUntilSpaceOrEscape) {
  testing::Headless printing;
  // The letter, the two-byte key that starts with a zero byte, and the digit are all swallowed.
  // Only the final space gives the go-ahead.
  printing.host.type("a").press(std::string("\0;", 2)).type("5 ");
  EXPECT_TRUE(awaitPrintGoAhead(printing.session));
  EXPECT_TRUE(printing.host.scriptUsedUp());
  // After the go-ahead, row 21 shows a bar of 52 lower-half blocks starting at column 12.
  EXPECT_EQ(printing.row(21), std::string(12, ' ') + testing::repeat("\u2584", 52));

  testing::Headless aborting;
  // Escape ends the wait with false before the space is read.
  aborting.host.type("x\x1b ");
  EXPECT_FALSE(awaitPrintGoAhead(aborting.session));
  EXPECT_FALSE(aborting.host.scriptUsedUp());  // the key after ESC is left waiting
}

}  // namespace
}  // namespace tabulon
