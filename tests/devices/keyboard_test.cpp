/*
 * Tests line editing and keyboard input against a scripted host that plays key presses and moves a
 * simulated clock. LineEdit is checked as a value: each key applied returns the next line, so each
 * case builds a line from an empty one and compares text, cursor, insert mode and the ended flag.
 * The Keyboard fixture joins a ScriptedHost and a Console, so reading a line both takes scripted
 * keys and echoes onto the console screen, which the tests then read row by row. The timing tests
 * measure how far pauses and polls move the host clock.
 */
#include "devices/keyboard.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "devices/console.hpp"
#include "devices/errors.hpp"
#include "devices/scan_codes.hpp"
#include "devices/screen_dump.hpp"
#include "scripted_host.hpp"

namespace tabulon {
namespace {

// Extended keys are two-byte strings whose first byte is NUL; typed() relies on that shape to tell
// them apart from text.
const std::string kF1 = keys::extendedKey(keys::kF1);
const std::string kLeft = keys::extendedKey(keys::kLeft);
const std::string kRight = keys::extendedKey(keys::kRight);
const std::string kHome = keys::extendedKey(keys::kHome);
const std::string kEnd = keys::extendedKey(keys::kEnd);
const std::string kInsert = keys::extendedKey(keys::kInsert);
const std::string kDelete = keys::extendedKey(keys::kDelete);
const std::string kUp = keys::extendedKey(keys::kUp);

// Plays keys on an empty line: an extended key whole, a plain text one character at a time.
LineEdit typed(const std::vector<std::string>& keys) {
  LineEdit line;
  for (const std::string& key : keys) {
    // A two-byte string starting with NUL is one key; anything else is split so each character is
    // its own press, so "ac" becomes a, then c, while "ab" is never taken for an extended key.
    if (key.size() == 2 && key[0] == 0) {
      line = line.apply(key);
    } else {
      for (char c : key) line = line.apply(std::string(1, c));
    }
  }
  return line;
}

TEST(LineEdit, EachKeyGivesTheNextLine) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::string text;
    std::size_t cursor;
    bool inserting;
    bool ended;
  };
  // A line already at the maximum length: inserting into it stops, typing over it still works.
  const std::string full(LineEdit::kMaxLength, '7');
  // Each case gives the keys, then the expected text, cursor index (0 is before the first
  // character), insert mode and ended flag. For "ac", left, "b" the cursor goes 2, then 1, then b
  // is inserted at 1, giving "abc" with the cursor at 2.
  const Case cases[] = {
      {"typing inserts at the cursor", {"ac", kLeft, "b"}, "abc", 2, true, false},
      {"left stops at the start", {"a", kLeft, kLeft, "b"}, "ba", 1, true, false},
      {"right stops at the end", {"ab", kHome, kRight, kRight, kRight, "c"}, "abc", 3, true, false},
      {"home and end", {"bc", kHome, "a", kEnd, "d"}, "abcd", 4, true, false},
      {"insert types over", {"abc", kHome, kInsert, "xy"}, "xyc", 2, false, false},
      {"typing over the end adds", {"ab", kLeft, kInsert, "xyz"}, "axyz", 4, false, false},
      {"insert again inserts", {"ab", kHome, kInsert, kInsert, "x"}, "xab", 1, true, false},
      {"delete takes the character under the cursor",
       {"abc", kLeft, kLeft, kDelete},
       "ac",
       1,
       true,
       false},
      {"delete at the end does nothing", {"ab", kDelete}, "ab", 2, true, false},
      {"backspace takes the character before", {"abc", kLeft, "\b"}, "ac", 1, true, false},
      {"backspace at the start does nothing", {"ab", kHome, "\b"}, "ab", 0, true, false},
      {"escape empties the line", {"abc", kLeft, "\x1b", "d"}, "d", 1, true, false},
      {"return ends with the cursor at the end", {"abc", kHome, "\r"}, "abc", 3, true, true},
      {"return on an empty line", {"\r"}, "", 0, true, true},
      {"other keys mean nothing",
       {"a", kUp, kF1, "\t", "\x7f", std::string(1, '\0')},
       "a",
       1,
       true,
       false},
      {"characters of the upper half are typed", {"\xf6"}, "\xf6", 1, true, false},
      {"a full line takes no more", {full, "8", kHome, "9"}, full, 0, true, false},
      {"a full line can be typed over",
       {full, kHome, kInsert, "8"},
       "8" + full.substr(1),
       1,
       false,
       false},
  };
  // Each field is checked on its own, so a failure names the part of the state that differs and
  // the case's description.
  for (const Case& c : cases) {
    const LineEdit got = typed(c.keys);
    EXPECT_EQ(got.text, c.text) << c.what;
    EXPECT_EQ(got.cursor, c.cursor) << c.what;
    EXPECT_EQ(got.inserting, c.inserting) << c.what;
    EXPECT_EQ(got.ended, c.ended) << c.what;
  }
}

// Keyboard is built from the host and the console, which are declared first so they are
// constructed before it.
struct KeyboardTest : ::testing::Test {
  ScriptedHost host;
  Console console;
  Keyboard keyboard{host, console};
};

TEST_F(KeyboardTest, ExtendedKeysArriveWholeFromPollKeyAndInTwoPartsFromReadKey) {
  // Two presses of one key: pollKey takes the first whole, then readKey gives the second one byte
  // at a time, NUL first.
  host.press(kF1).press(kF1);
  EXPECT_EQ(keyboard.pollKey(), kF1);
  EXPECT_EQ(keyboard.readKey(), std::string(1, '\0'));
  EXPECT_EQ(keyboard.readKey(), ";");
}

TEST_F(KeyboardTest, PollKeyAnswersNothingUntilAKeyArrivesWithoutSpinning) {
  // The key comes one second into the script; with ticks of 1/18.2 second that is about 18 empty
  // polls, hence the range of 15 to 20.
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
  // The key comes after 1.5 seconds, inside the 3-second pause, so the pause stops exactly then
  // and the key is left unread.
  host.type("x", 1.5);
  keyboard.pauseSeconds(3);
  EXPECT_DOUBLE_EQ(host.clockSeconds() - start, 1.5);
  EXPECT_EQ(keyboard.pollKey(), "x");
}

TEST_F(KeyboardTest, PauseRunsItsFullLengthPastKeysTypedBeforeIt) {
  const double start = host.clockSeconds();
  // Typed with no time given, so it already waits when the pause starts; it does not shorten the
  // pause and is still read afterwards.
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
  // The echo starts at column 10, after nine blanks. "helo", left, "l" makes "hello" with the
  // cursor before o; home, delete removes h; "H" is inserted at the start.
  console.moveCursor(5, 10);
  host.type("helo").press(kLeft).type("l").press(kHome).press(kDelete).type("H\r");
  EXPECT_EQ(keyboard.readLineText(), "Hello");
  EXPECT_EQ(rowText(console, 5), std::string(9, ' ') + "Hello");
  // Return leaves the cursor at column 1 of the next row.
  EXPECT_EQ(console.cursorRow(), 6);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST_F(KeyboardTest, ReadLineBackspaceClearsTheEchoedCharacter) {
  // Both backspaces remove a digit and clear it on screen, so row 1 shows only 7.
  host.type("12\b\b7\r");
  EXPECT_EQ(keyboard.readLineSingle(), 7.0f);
  EXPECT_EQ(rowText(console, 1), "7");
}

TEST_F(KeyboardTest, ReadLineAsksAgainForWhatIsNotOneNumber) {
  // Three attempts: "12,3" is two items and only asks again, "40000" prints Overflow then asks
  // again, and the empty line is accepted as 0.
  host.type("12,3\r").type("40000\r").type("\r");
  EXPECT_EQ(keyboard.readLineInteger(), 0);
  EXPECT_EQ(rowText(console, 1), "12,3");
  EXPECT_EQ(rowText(console, 2), "Redo from start");
  EXPECT_EQ(rowText(console, 3), "40000");
  EXPECT_EQ(rowText(console, 4), "Overflow");
  EXPECT_EQ(rowText(console, 5), "Redo from start");
}

TEST_F(KeyboardTest, CursorShowsWhileEveryAttemptIsTypedThenHidesAgain) {
  // The false argument starts with the cursor hidden; the accepted line must hide it again.
  console.moveCursor(1, 1, false);
  host.type("7\r");
  EXPECT_EQ(keyboard.readLineSingle(), 7.0f);
  EXPECT_FALSE(console.cursorVisible());

  host.type("a,b\r");  // then the script ends while the line is read again
  // The script runs out during the second attempt, so ScriptEnded escapes while the cursor is
  // still shown.
  EXPECT_THROW(keyboard.readLineText(), ScriptEnded);
  EXPECT_TRUE(console.cursorVisible());
}

TEST_F(KeyboardTest, ReadLineKeepsAtMost255CharactersAndFollowsScrolling) {
  // Row 24 is the last text row, so every row the echo wraps onto scrolls the text up.
  console.moveCursor(24, 1);
  host.type(std::string(300, '7') + "\r");
  // Only the first 255 of the 300 characters are kept; the rest are typed but ignored.
  EXPECT_EQ(keyboard.readLineText(), std::string(255, '7'));
  // 255 characters fill three rows and 15 columns of a fourth; the text scrolled up with
  // them and the cursor is on the row after.
  EXPECT_EQ(rowText(console, 20), std::string(80, '7'));
  // 255 = 3 × 80 + 15, so the fourth row holds 15 characters.
  EXPECT_EQ(rowText(console, 23), std::string(15, '7'));
  EXPECT_EQ(console.cursorRow(), 24);
}

}  // namespace
}  // namespace tabulon
