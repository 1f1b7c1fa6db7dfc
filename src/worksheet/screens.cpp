/*
 * Draws the screen pieces around a family's run by moving the console cursor and printing padded
 * text, with a switch of colour set before each piece. The printer prompt reads the session clock
 * to show the seconds elapsed. awaitPrintGoAhead then polls the keyboard until SPACE or the
 * session's escape key.
 */
#include "worksheet/screens.hpp"

#include "devices/colours.hpp"
#include "devices/cp437.hpp"
#include "devices/number.hpp"
#include "worksheet/layout.hpp"

namespace tabulon {

void showOperationBar(Console& console, const std::string& familyName) {
  useBannerColours(console);
  console.moveCursor(1, 1);
  // Row 1 is blanked across all 80 columns first, so a longer earlier line leaves nothing behind.
  console.printText(std::string(80, ' '));
  console.moveCursor(1, 1);
  console.printText("   1. Add   2. Subtract   3. Multiply   4. Divide   5. Menu    ",
                    PrintEnding::Continue);
  // The family name stands in inverse colours with a blank on either side, and banner colours are
  // restored afterwards.
  useInverseColours(console);
  console.printText(" " + familyName + " ");
  useBannerColours(console);
}

void showWorkingBox(Console& console) {
  useBannerColours(console);
  // Each of rows 14 to 19 gets 39 blanks from column 20, which paints the box's background in
  // banner colours.
  for (int row = 14; row <= 19; ++row) {
    console.moveCursor(row, 20);
    console.printText(std::string(39, ' '));
  }
  console.moveCursor(16, 34);
  setColours(console, blinking(Colour::Yellow), Colour::Red, Colour::Blue);
  console.printText(" WORKING... ");
}

void showPrinterPrompt(Session& session, std::int32_t startSeconds) {
  Console& console = session.console;
  useBannerColours(console);
  console.moveCursor(14, 20);
  console.printText(std::string(39, ' '));
  console.moveCursor(15, 23);
  console.printText(" Make sure your printer is on... ");
  console.moveCursor(16, 28);
  console.printText(" then press SPACE BAR ");
  console.moveCursor(17, 28);
  console.printText("  or <ESC> to abort   ");
  // The elapsed time is rounded to whole seconds: a clock of 125.6 with a start of 120 shows 6.
  const std::int32_t elapsed = toWhole(session.clockSeconds() - startSeconds);
  console.moveCursor(18, 29);
  useInverseColours(console);
  console.printText(" Time: ", PrintEnding::Continue);
  console.printNumber(elapsed, PrintEnding::Continue);
  console.printText(" seconds ");
}

bool awaitPrintGoAhead(Session& session) {
  Console& console = session.console;
  console.moveCursor(21, 13);
  useScreenColours(console);
  console.printText(std::string(52, kLowerHalfBlock));
  useBrightColours(console);
  for (;;) {
    const std::string key = session.keyboard.pollKey();
    if (key == " ") return true;
    if (key == session.EscapeKey) return false;
  }
}

void showStatusLine(Console& console, int leadingBlanks, const std::string& text) {
  std::string line = std::string(leadingBlanks, ' ') + text;
  // resize pads with blanks or cuts at 79 characters, so a longer text loses its tail.
  line.resize(kStatusWidth, ' ');
  console.printText(line);
}

}  // namespace tabulon
