/*
 * Tests the printer and console devices. Printer writes bytes to a MemoryPort and tracks a column:
 * it moves to print zones, moves an item that does not fit to a new line, pads for tabs, ends a
 * line after 80 characters and sends CR LF for each line end. Console keeps a screen whose rows 1
 * to 24 scroll while row 25 stays, applies colours to later cells and throws FatalError for
 * positions off the screen.
 */
#include <gtest/gtest.h>

#include "devices/colours.hpp"
#include "devices/console.hpp"
#include "devices/errors.hpp"
#include "devices/printer.hpp"
#include "devices/screen_dump.hpp"
#include "golden.hpp"
#include "test_doubles.hpp"

namespace tabulon {
namespace {

using testing::printerText;

TEST(PrintZones, ZoneMoveLeavesAFullZoneFreeOrEndsTheLine) {
  struct Case {
    int textLength;
    const char* expected;  // what follows the text, up to the marker
  };
  // After 38 characters the marker lands at column 43, after 44 at 57; after 58 the zone
  // move ends the line.
  const Case cases[] = {{38, "    X"}, {44, "            X"}, {58, "\nX"}, {0, "              X"}};
  for (const auto& c : cases) {
    MemoryPort port;
    Printer printer(port);
    // printText with no ending ends the line, which gives the newline after the marker.
    printer.printText(std::string(c.textLength, 'a'), PrintEnding::NextZone);
    printer.printText("X");
    EXPECT_EQ(printerText(port.bytes()), std::string(c.textLength, 'a') + c.expected + "\n")
        << "after " << c.textLength << " characters";
  }
}

TEST(PrintItems, FitRuleMovesAnItemThatDoesNotFitButPicturesAreNotMoved) {
  MemoryPort port;
  Printer printer(port);
  // 75 characters leave 5 columns, so the 7-column number moves to a new line; the 9-character
  // picture does not move and breaks at column 80 after "   12".
  printer.printText(std::string(75, 'a'), PrintEnding::Continue);
  printer.printNumber(12345.0f, PrintEnding::Continue);  // " 12345 " needs 7 columns
  printer.printText("");
  printer.printText(std::string(75, 'b'), PrintEnding::Continue);
  printer.printPicture("#,###,###", 12345.0f, PrintEnding::LineEnd);
  EXPECT_EQ(printerText(port.bytes()),
            std::string(75, 'a') + "\n 12345 $\n" + std::string(75, 'b') + "   12\n,345\n");
}

TEST(PrintItems, NumberIsItsTextAndOneBlank) {
  MemoryPort port;
  Printer printer(port);
  printer.printNumber(5.0f, PrintEnding::Continue);
  // The blank after the number precedes " -", giving two blanks before the minus.
  printer.printText(" -");
  EXPECT_EQ(port.bytes(), " 5  -\r\n");
}

TEST(TabTo, PadsToTheColumnOrStartsANewLineWhenPastIt) {
  MemoryPort port;
  Printer printer(port);
  printer.printText("abcdef", PrintEnding::Continue);
  printer.tabTo(10);
  printer.printText("x", PrintEnding::Continue);
  // Column 11 is already past 3, so a line ends and two blanks reach column 3.
  printer.tabTo(3);
  printer.printText("y", PrintEnding::Continue);
  printer.tabTo(4);   // already there: nothing is written
  printer.tabTo(0);   // counts as column 1: a new line
  printer.tabTo(85);  // column 5
  printer.printText("z");
  EXPECT_EQ(port.bytes(), "abcdef   x\r\n  y\r\n    z\r\n");
}

TEST(PrinterLines, EightyCharactersEndTheLineAtOnce) {
  MemoryPort port;
  Printer printer(port);
  // Eighty characters end the line at once, so the line end then asked for adds an empty line; 79
  // characters leave the line open.
  printer.printText(std::string(80, 'a'));
  printer.printText(std::string(79, 'b'));
  EXPECT_EQ(port.bytes(), std::string(80, 'a') + "\r\n\r\n" + std::string(79, 'b') + "\r\n");
}

TEST(PrinterLines, ATextOfManyLinesBreaksEveryEightyCharacters) {
  MemoryPort port;
  Printer printer(port);
  printer.printText(std::string(30, 'x'), PrintEnding::Continue);
  printer.printText(std::string(1000, 'a') + "\rb", PrintEnding::Continue);
  // The fit rule moves the long item to a new line; then 12 full lines, 40 more
  // characters, and the carriage return's own line end.
  std::string expected = std::string(30, 'x') + "\r\n";
  for (int line = 0; line < 12; ++line) expected += std::string(80, 'a') + "\r\n";
  expected += std::string(40, 'a') + "\r\nb";
  EXPECT_EQ(port.bytes(), expected);
  // Only "b" follows the last line end, so the position is 1.
  EXPECT_EQ(printer.position(), 1);
}

TEST(PrinterLines, ControlBytesKeepThePositionAndCarriageReturnGetsALineFeed) {
  MemoryPort port;
  Printer printer(port);
  printer.printText("\x1bM");  // the command letter counts as printable
  // The line end resets the position to 0.
  EXPECT_EQ(printer.position(), 0);
  printer.printText("ab\rc\fd", PrintEnding::Continue);
  EXPECT_EQ(printer.position(), 2);  // "c", then form feed keeps it, then "d"
  // Backspace moves the position back by one.
  printer.printText("\b", PrintEnding::Continue);
  EXPECT_EQ(printer.position(), 1);
  // Only the carriage return gains a line feed; form feed and backspace are sent as they are.
  EXPECT_EQ(port.bytes(), "\x1bM\r\nab\r\nc\fd\b");
}

TEST(ConsoleLines, EightyCharactersThenLineEndLeaveNoEmptyRow) {
  Console console;
  // Unlike the printer, a line end after a full row adds no empty row.
  console.printText(std::string(80, 'a'));
  console.printText("b");
  EXPECT_EQ(rowText(console, 1), std::string(80, 'a'));
  EXPECT_EQ(rowText(console, 2), "b");
  EXPECT_EQ(console.cursorRow(), 3);
}

TEST(ConsoleLines, LongTextWrapsAndLineEndOnRow24ScrollsTheTextRows) {
  Console console;
  console.moveCursor(1, 1);
  console.printText("top");
  console.moveCursor(25, 1);
  console.printText("status", PrintEnding::Continue);
  console.moveCursor(24, 75);
  console.writeRaw("0123456789");  // wraps after column 80 and scrolls
  console.lineEnd();               // scrolls again
  EXPECT_EQ(rowText(console, 1), "");
  // Row 22 was row 24 before two scrolls: 74 blanks, then the text from column 75.
  EXPECT_EQ(rowText(console, 22), std::string(74, ' ') + "012345");
  EXPECT_EQ(rowText(console, 23), "6789");
  EXPECT_EQ(rowText(console, 24), "");
  EXPECT_EQ(rowText(console, 25), "status");  // row 25 never scrolls
  EXPECT_EQ(console.cursorRow(), 24);
}

TEST(ConsoleLines, ColoursApplyToLaterOutputAndBadPositionsAreFatal) {
  Console console;
  // The console stores blinking yellow as 30 in the cell, background red as 4, border blue as 1.
  setColours(console, blinking(Colour::Yellow), Colour::Red, Colour::Blue);
  console.printText("W");
  EXPECT_EQ(console.cellAt(1, 1), (Cell{'W', 30, 4}));
  EXPECT_EQ(console.borderColour(), 1);
  // The screen dump names the console's numbers.
  EXPECT_EQ(colourName(30), "blinking yellow");
  EXPECT_EQ(colourName(7), "light grey");
  EXPECT_EQ(colourName(15), "bright white");
  EXPECT_EQ(colourName(31), "blinking bright white");
  // With no border colour given, the border keeps its value.
  setColours(console, Colour::DarkGrey, Colour::White);
  console.printText("G");
  EXPECT_EQ(console.cellAt(2, 1), (Cell{'G', 8, 7}));
  EXPECT_EQ(console.borderColour(), 1);  // unchanged
  // Column 0 and row 26 lie off the screen.
  EXPECT_THROW(console.moveCursor(1, 0), FatalError);
  EXPECT_THROW(console.moveCursor(26, 1), FatalError);
}

}  // namespace
}  // namespace tabulon
