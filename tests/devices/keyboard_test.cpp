#include "devices/keyboard.hpp"

#include <gtest/gtest.h>

#include "devices/console.hpp"
#include "devices/errors.hpp"
#include "devices/screen_dump.hpp"
#include "scripted_host.hpp"

namespace tabulon {
namespace {

const std::string kF1 = std::string("\0;", 2);
const std::string kLeft = std::string("\0K", 2);
const std::string kHome = std::string("\0G", 2);
const std::string kDelete = std::string("\0S", 2);

struct KeyboardTest : ::testing::Test {
  ScriptedHost host;
  Console console;
  Keyboard keyboard{host, console};
};

TEST_F(KeyboardTest, ExtendedKeysArriveWholeFromPollKeyAndInTwoPartsFromReadKey) {
  host.press(kF1).press(kF1);
  EXPECT_EQ(keyboard.pollKey(), kF1);
  EXPECT_EQ(keyboard.readKey(), std::string(1, '\0'));
  EXPECT_EQ(keyboard.readKey(), ";");
}

TEST_F(KeyboardTest, PollKeyAnswersNothingUntilAKeyArrivesWithoutSpinning) {
  host.type("a", 1.0);
  int emptyPolls = 0;
  std::string key;
  while ((key = keyboard.pollKey()).empty()) ++emptyPolls;
  EXPECT_EQ(key, "a");
  // Each empty poll waits about one clock tick.
  EXPECT_GE(emptyPolls, 15);
  EXPECT_LE(emptyPolls, 20);
}

TEST_F(KeyboardTest, PauseEndsForAKeyThatArrivesDuringItAndKeepsTheKey) {
  const double start = host.clockSeconds();
  host.type("x", 1.5);
  keyboard.pauseSeconds(3);
  EXPECT_DOUBLE_EQ(host.clockSeconds() - start, 1.5);
  EXPECT_EQ(keyboard.pollKey(), "x");
}

TEST_F(KeyboardTest, PauseRunsItsFullLengthPastKeysTypedBeforeIt) {
  const double start = host.clockSeconds();
  host.type("y");
  keyboard.pauseSeconds(3);
  // 3 seconds are 55 ticks of 1/18.2 second.
  EXPECT_NEAR(host.clockSeconds() - start, 55 / 18.2, 1e-9);
  EXPECT_EQ(keyboard.readKey(), "y");
}

TEST_F(KeyboardTest, BreakKeyEndsTheRun) {
  host.type("\x03");
  EXPECT_THROW(keyboard.readKey(), BreakRequest);
}

TEST_F(KeyboardTest, ReadLineEchoesEditsAndEndsWithReturn) {
  console.moveCursor(5, 10);
  host.type("helo").press(kLeft).type("l").press(kHome).press(kDelete).type("H\r");
  EXPECT_EQ(keyboard.readLineText(), "Hello");
  EXPECT_EQ(rowText(console, 5), std::string(9, ' ') + "Hello");
  EXPECT_EQ(console.cursorRow(), 6);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(KeyboardTest, ReadLineBackspaceClearsTheEchoedCharacter) {
  host.type("12\b\b7\r");
  EXPECT_EQ(keyboard.readLineSingle(), 7.0f);
  EXPECT_EQ(rowText(console, 1), "7");
}

TEST_F(KeyboardTest, ReadLineAsksAgainForWhatIsNotOneNumber) {
  host.type("12,3\r").type("40000\r").type("\r");
  EXPECT_EQ(keyboard.readLineInteger(), 0);
  EXPECT_EQ(rowText(console, 1), "12,3");
  EXPECT_EQ(rowText(console, 2), "Redo from start");
  EXPECT_EQ(rowText(console, 3), "40000");
  EXPECT_EQ(rowText(console, 4), "Overflow");
  EXPECT_EQ(rowText(console, 5), "Redo from start");
}

TEST_F(KeyboardTest, CursorShowsWhileEveryAttemptIsTypedThenHidesAgain) {
  console.moveCursor(1, 1, false);
  host.type("7\r");
  EXPECT_EQ(keyboard.readLineSingle(), 7.0f);
  EXPECT_FALSE(console.cursorVisible());

  host.type("a,b\r");  // then the script ends while the line is read again
  EXPECT_THROW(keyboard.readLineText(), ScriptEnded);
  EXPECT_TRUE(console.cursorVisible());
}

TEST_F(KeyboardTest, ReadLineKeepsAtMost255CharactersAndFollowsScrolling) {
  console.moveCursor(24, 1);
  host.type(std::string(300, '7') + "\r");
  EXPECT_EQ(keyboard.readLineText(), std::string(255, '7'));
  // 255 characters fill three rows and 15 columns of a fourth; the text scrolled up with
  // them and the cursor is on the row after.
  EXPECT_EQ(rowText(console, 20), std::string(80, '7'));
  EXPECT_EQ(rowText(console, 23), std::string(15, '7'));
  EXPECT_EQ(console.cursorRow(), 24);
}

}  // namespace
}  // namespace tabulon
