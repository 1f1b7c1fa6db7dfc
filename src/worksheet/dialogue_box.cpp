/*
 * Draws the dialogue pieces every family shares and reads its answers. The example box is built
 * row by row: boxTop, then boxRow for each line, then boxBottomShadow. Each boxRow leaves the
 * inverse colours current, so text printed into the box afterwards appears in box colours.
 * askProblemCount ties the rules, the question, readProblemCount and the box echo together, and
 * returns the count as typed.
 */
#include "worksheet/dialogue_box.hpp"

#include "devices/colours.hpp"
#include "devices/cp437.hpp"
#include "devices/number_text.hpp"

namespace tabulon {

int keyValue(const std::string& key) {
  // Only a single digit character counts, so "10" or a letter gives 0, and a range that excludes 0
  // keeps waiting.
  return key.size() == 1 && key[0] >= '0' && key[0] <= '9' ? key[0] - '0' : 0;
}

int readDigitCount(Session& session, const AnswerRange& range) {
  for (;;) {
    const int value = keyValue(session.keyboard.readKey());
    // Keys out of range are dropped silently and the loop waits for the next one, with no limit on
    // tries.
    if (range.holds(value)) return value;
  }
}

void boxRow(Console& console, int row, const std::string& text) {
  console.moveCursor(row, 55);
  useInverseColours(console);
  console.printText(text, PrintEnding::Continue);
  // Black on black paints the shadow cell at column 75, one cell past the 20 box cells.
  setColours(console, Colour::Black, Colour::Black);
  console.printText(" ", PrintEnding::Continue);
  // Switching back to inverse lets the caller keep printing in the box colours.
  useInverseColours(console);
}

void boxTop(Console& console, int row) {
  console.moveCursor(row, 55);
  useInverseColours(console);
  console.printText(std::string(20, ' '));
  useBrightColours(console);
}

void boxBottomShadow(Console& console, int row) {
  // Starting one column right of the box at 55 gives the shadow its one-column offset.
  console.moveCursor(row, 56);
  setColours(console, Colour::Black, Colour::Blue);
  console.printText(std::string(20, kUpperHalfBlock));
}

void showRule(Console& console, int row, char block) {
  useScreenColours(console);
  console.moveCursor(row, 4);
  console.printText(std::string(47, block));
}

float readProblemCount(Session& session, int row) {
  Console& console = session.console;
  // The count's range is asked with no earlier answers filled in.
  const AnswerRange range = countQuestion().range(SheetAnswers{});
  for (;;) {
    float count = 0;
    // A reading of 0 clears the field and reads again. A nonzero value out of range goes back
    // through the outer loop, which clears and reads again the same way.
    while (count == 0) {
      console.moveCursor(row, 44);
      useBannerColours(console);
      // Four blanks from column 44 wipe the previous entry before the read at column 45.
      console.printText("    ", PrintEnding::Continue);
      console.moveCursor(row, 45);
      count = session.keyboard.readLineSingle();
    }
    if (range.holds(count)) return count;
  }
}

void showCountInBox(Console& console, int row, float problemCount) {
  // A fresh blank box row is painted first, and the count text then overwrites it from column 60.
  boxRow(console, row);
  console.moveCursor(row, 60);
  console.printText(" (1 - ", PrintEnding::Continue);
  console.printNumber(problemCount, PrintEnding::Continue);
  console.printText(")");
}

float askProblemCount(Session& session, int questionRow) {
  Console& console = session.console;
  const int answerRow = questionRow + 1;
  showRule(console, questionRow - 1, kLowerHalfBlock);
  useBrightColours(console);
  console.moveCursor(questionRow, 5);
  console.printText("Problems you want?");
  console.moveCursor(answerRow, 8);
  console.printText("(Multiples of 3 up to 99)");
  // The answer is read on the row below the question, and that same row holds the count's echo in
  // the box.
  const float count = readProblemCount(session, answerRow);
  showCountInBox(console, answerRow, count);
  showRule(console, answerRow + 1, kLowerHalfBlock);
  return count;
}

}  // namespace tabulon
