// The decimal dialogue, shared by all four operations: places on row 4, the digit counts
// of the two numbers on rows 6 and 8, the problem count on row 11; the example box shows
// a problem of the chosen size, each number's last digit in column 68:
//   row 6  "      123.45"     row 7  "   +"     row 8  "        4.07"
#include "devices/colours.hpp"
#include "devices/cp437.hpp"
#include "devices/errors.hpp"
#include "devices/number_text.hpp"
#include "families/decimal/decimal_family.hpp"
#include "worksheet/dialogue_box.hpp"
#include "worksheet/operands.hpp"

namespace tabulon {
namespace {

constexpr int kPlacesRow = 4;
constexpr int kFirstRow = 6;
constexpr int kSignRow = 7;
constexpr int kSecondRow = 8;
constexpr int kCountRow = 11;
constexpr int kAnswerColumn = 45;
// Most draws make an example at once; a source that never gives one ends the run.
constexpr int kExampleDraws = 100000;

int readDecimalPlaces(Session& session) {
  Console& console = session.console;
  for (;;) {
    console.moveCursor(kPlacesRow, kAnswerColumn);
    useBannerColours(console);
    console.printText("   ", PrintEnding::Continue);
    int places = 0;
    while (places == 0) {
      console.moveCursor(kPlacesRow, kAnswerColumn + 1);
      places = session.keyboard.readLineInteger();
    }
    useBrightColours(console);
    if (places >= 1 && places <= 3) return places;
  }
}

// A number with all its digits, " 123.45" for 3 digits and 2 places (a trailing 0 of the
// decimals would be dropped, so such a draw is made again), its last digit in column 68.
void showExampleNumber(Session& session, int row, int digits, const DecimalSettings& settings) {
  const int width = digits + settings.decimalPlaces;
  for (int draw = 0; draw < kExampleDraws; ++draw) {
    const float value = randomDigits(session, width) / settings.placeScale();
    const std::string text = numberString(value);
    if (static_cast<int>(text.size()) == width + 2) {
      session.console.moveCursor(row, 67 - width);
      session.console.printText(text);
      return;
    }
  }
  throw FatalError("Random numbers exhausted", "runDecimalDialogue");
}

void showDigitCount(Console& console, int row, int digits) {
  console.moveCursor(row, kAnswerColumn);
  useBannerColours(console);
  console.printNumber(static_cast<std::int16_t>(digits));
  boxRow(console, row);
}

}  // namespace

DecimalSettings runDecimalDialogue(Session& session, const std::string& signText) {
  Console& console = session.console;
  DecimalSettings settings;

  console.moveCursor(kPlacesRow, 5);
  console.printText("Decimal places ? (1 - 3)");
  settings.decimalPlaces = readDecimalPlaces(session);

  // Three places leave room for only three digits before the point.
  const int mostFirstDigits = settings.decimalPlaces == 3 ? 3 : 4;
  console.moveCursor(kFirstRow, 5);
  console.printText("Digits of the first number: (2 - " + std::to_string(mostFirstDigits) + ")");
  settings.firstDigits = readDigitCount(session, 2, mostFirstDigits);
  session.seedRandom();

  showRule(console, kFirstRow - 1, kUpperHalfBlock);
  boxTop(console, kFirstRow - 1);
  showDigitCount(console, kFirstRow, settings.firstDigits);
  showExampleNumber(session, kFirstRow, settings.firstDigits, settings);

  boxRow(console, kSignRow);
  console.moveCursor(kSignRow, 58);
  console.printText(signText);
  useBrightColours(console);

  console.moveCursor(kSecondRow, 5);
  console.printText("Digits of the second number: (1 - " + std::to_string(settings.firstDigits) +
                    ")");
  settings.secondDigits = readDigitCount(session, 1, settings.firstDigits);
  showDigitCount(console, kSecondRow, settings.secondDigits);
  showExampleNumber(session, kSecondRow, settings.secondDigits, settings);

  boxRow(console, kSecondRow + 1, "      ________      ");
  boxRow(console, kSecondRow + 2);
  settings.problemCount = askProblemCount(session, kCountRow - 1, CountText::Printed);
  settings.count = toWhole(settings.problemCount);
  boxRow(console, kCountRow + 1);
  boxBottomShadow(console, kCountRow + 2);
  useBrightColours(console);
  return settings;
}

}  // namespace tabulon
