/*
 * Draws the program's title and closing screens on the console, and gives the other screens
 * `printCentred`. The title screen reads the site line, draws two rules around the release and
 * site text, and puts the publisher's panel under the credit line. The closing screen draws the
 * ordering text, the same panel, and three label-and-value lines. Each helper sets the colours it
 * needs before it prints. `printBoxLine` and `drawAddressBox` leave other colours set when they
 * return, so each caller sets the screen colours again afterwards.
 */
#include "shell/screens.hpp"

#include "devices/colours.hpp"
#include "devices/cp437.hpp"
#include "worksheet/layout.hpp"
#include "worksheet/pages.hpp"

namespace tabulon {
namespace {

const std::string kCreditLine = "Arithmetic worksheets for the busy teacher.";

// Pads a text to a width with (width - L) div 2 blanks in front and the rest after it.
std::string centredIn(const std::string& text, std::size_t width) {
  // Any odd blank goes after the text. Example: width 52 and a 21-character text give front = (52
  // - 21) / 2 = 15 and 52 - 15 - 21 = 16 blanks after. Every call in this file passes a text no
  // wider than its box.
  const std::size_t front = (width - text.size()) / 2;
  return std::string(front, ' ') + text + std::string(width - front - text.size(), ' ');
}

// A box line, then its black shadow cell in red on black.
void printBoxLine(Console& console, int row, int column, const std::string& text) {
  console.moveCursor(row, column);
  // Continue keeps the cursor just past the box text, so the single shadow blank lands in the
  // column right of the box.
  console.printText(text, PrintEnding::Continue);
  setColours(console, Colour::Red, Colour::Black, Colour::Blue);
  console.printText(" ");
  // The panel colours come back for the next box line.
  usePanelColours(console);
}

// The publisher's address on white with a black drop shadow: a blank row, the name and two
// address lines, a blank row; the shadow runs down the right side from the second row and
// along the bottom one column in.
void drawAddressBox(Console& console, int top, int column, std::size_t width,
                    const std::string& name) {
  // The top row is printed directly, so it gets no shadow cell. Rows top+1 to top+4 get one each
  // through `printBoxLine`. Example: at column 14, width 52, the box covers columns 14 to 65, the
  // right shadow sits at 66, and the bottom shadow runs from 15 to 66.
  const std::string blank(width, ' ');
  usePanelColours(console);
  console.moveCursor(top, column);
  console.printText(blank);
  printBoxLine(console, top + 1, column, centredIn(name, width));
  printBoxLine(console, top + 2, column, centredIn("P.O. Box 2210", width));
  printBoxLine(console, top + 3, column, centredIn("Fresno, California 93745", width));
  printBoxLine(console, top + 4, column, blank);
  setColours(console, Colour::Red, Colour::Black, Colour::Blue);
  console.moveCursor(top + 5, column + 1);
  console.printText(blank);
}

}  // namespace

void printCentred(Console& console, int row, const std::string& text) {
  // The text is cut to `kWidestCentredText` before its column is worked out.
  const std::string shown =
      text.size() > kWidestCentredText ? text.substr(0, kWidestCentredText) : text;
  console.moveCursor(row, centredColumn(shown.size()));
  console.printText(shown);
}

void showTitleScreen(Session& session) {
  Console& console = session.console;
  useScreenColours(console);
  const std::string siteLine = readSiteLine(session.siteFile);
  console.clearScreen();

  const int creditColumn = centredColumn(kCreditLine.size());
  // The rule is 12 characters longer than the credit line and starts 6 columns before it, so it
  // overhangs the credit line by 6 on each side.
  const std::string rule(kCreditLine.size() + 12, kUpperHalfBlock);
  console.moveCursor(5, creditColumn - 6);
  console.printText(rule);
  printCentred(console, 7, std::string("TABULON ") + kScreensRelease);
  printCentred(console, 9, siteLine);
  console.moveCursor(11, creditColumn - 6);
  console.printText(rule);
  console.moveCursor(12, creditColumn);
  console.printText(kCreditLine);

  drawAddressBox(console, 16, 14, 52, "QUINTARRO ENTERPRISES");
  useScreenColours(console);
  console.moveCursor(23, 28, false);
  console.printText("Press RETURN to continue", PrintEnding::Continue);
  // Any line with text on it repeats the wait; only an empty line goes on.
  while (!session.keyboard.readLineText().empty()) {
  }
}

void showClosingScreen(Session& session) {
  Console& console = session.console;
  useScreenColours(console);
  console.clearScreen();
  console.moveCursor(5, 8);
  console.printText("Additional copies of TABULON may be ordered from:");
  console.moveCursor(6, 7);
  console.printText(std::string(67, kLowerHalfBlock));

  drawAddressBox(console, 9, 24, 33, " QUINTARRO ENTERPRISES ");
  useScreenColours(console);
  console.moveCursor(16, 7);
  console.printText(std::string(67, kLowerHalfBlock));

  struct Field {
    int row;
    int column;
    const char* label;
    const char* value;
  };
  // Each label starts where the sum of its column and length is 41: 4 + 37, 24 + 17 and 15 + 26.
  // So the three values all begin at column 41 and line up.
  for (const Field& f : {Field{18, 4, "Payment by check or money order for: ", " $29.95 "},
                         Field{19, 24, "to the order of: ", " Quintarro Enterprises "},
                         Field{20, 15, "California residents add  ", " 7.75% Sales Tax "}}) {
    console.moveCursor(f.row, f.column);
    useBrightColours(console);
    console.printText(f.label, PrintEnding::Continue);
    setColours(console, Colour::DarkGrey, Colour::White);
    console.printText(f.value);
  }

  // The banner line is centred and cut like any other through `printCentred`. The bright colours
  // stay set during the pause.
  useBannerColours(console);
  printCentred(console, 22, " Send $5.00 for a DEMO disk of our NEW Kestravo ");
  useBrightColours(console);
  session.keyboard.pauseSeconds(10);
}

}  // namespace tabulon
