#include "families/fraction/fraction_dialogue.hpp"

#include "devices/colours.hpp"
#include "devices/cp437.hpp"
#include "devices/number_text.hpp"
#include "families/fraction/fraction_generation.hpp"
#include "worksheet/dialogue_box.hpp"

namespace tabulon {
namespace {

constexpr int kDenominatorRow = 5;
constexpr int kNumeratorRow = 7;
constexpr int kCountRow = 10;
constexpr float kLeastMaximum = 10;
constexpr float kLargestDenominator = 50;

// The field at column 44 of the row is cleared and a number read at column 45 until it
// lies from low to high.
float readMaximum(Session& session, int row, float low, float high) {
  Console& console = session.console;
  for (;;) {
    console.moveCursor(row, 44);
    useBannerColours(console);
    console.printText("    ");
    console.moveCursor(row, 45);
    useBannerColours(console);
    const float value = session.keyboard.readLineSingle();
    if (value >= low && value <= high) return value;
  }
}

// A sample numerator or denominator below the maximum, in the box's middle columns.
void showSampleValue(Session& session, int row, float maximum) {
  const float value = drawNonZeroBelow(session, maximum);
  session.console.moveCursor(row, 63);
  session.console.printPicture("##", value);
}

// Box rows 4 to 11 with their shadow, but none beside the top row; the shadow under them.
void showExampleBox(Console& console) {
  for (int row = 4; row <= 11; ++row) boxRow(console, row);
  console.moveCursor(4, 75);
  useBrightColours(console);
  console.printText(" ");
  boxBottomShadow(console, 12);
}

}  // namespace

void runFractionDialogue(Session& session, FractionSheet& sheet) {
  Console& console = session.console;
  console.moveCursor(kDenominatorRow, 5);
  console.printText("Enter maximum denominator (10 - 50)");
  session.seedRandom();
  showRule(console, 4, kUpperHalfBlock);
  showExampleBox(console);

  sheet.maxDenominator = readMaximum(session, kDenominatorRow, kLeastMaximum, kLargestDenominator);
  useInverseColours(console);
  showSampleValue(session, kNumeratorRow, sheet.maxDenominator);
  useBrightColours(console);

  console.moveCursor(kNumeratorRow, 5);
  console.printText("Enter maximum numerator (10 - " + plainNumberText(sheet.maxDenominator) + ")");
  sheet.maxNumerator = readMaximum(session, kNumeratorRow, kLeastMaximum, sheet.maxDenominator);
  useInverseColours(console);
  showSampleValue(session, kDenominatorRow, sheet.maxNumerator);
  console.moveCursor(6, 55);
  useInverseColours(console);
  console.printText("       ----         ");

  sheet.problemCount = askProblemCount(session, kCountRow - 1);
  sheet.count = toWhole(sheet.problemCount);
  useBrightColours(console);
}

}  // namespace tabulon
