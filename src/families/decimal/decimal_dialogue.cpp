// The decimal dialogue, shared by all four operations: places on row 4, the digit counts
// of the two numbers on rows 6 and 8, the problem count on row 11; the example box shows
// a problem of the chosen size, each number's last digit in column 68:
//   row 6  "      123.45"     row 7  "   +"     row 8  "        4.07"
#include "devices/colours.hpp"
#include "devices/cp437.hpp"
#include "devices/number_text.hpp"
#include "families/decimal/decimal_family.hpp"
#include "worksheet/dialogue_box.hpp"
#include "worksheet/operands.hpp"
#include "worksheet/redraw.hpp"

namespace tabulon {
namespace {

constexpr int kPlacesRow = DecimalDialogueRows::kPlaces;
constexpr int kFirstRow = DecimalDialogueRows::kFirst;
constexpr int kSignRow = DecimalDialogueRows::kSign;
constexpr int kSecondRow = DecimalDialogueRows::kSecond;
constexpr int kCountRow = DecimalDialogueRows::kCount;
constexpr int kAnswerColumn = 45;

int readDecimalPlaces(Session& session, const AnswerRange& range) {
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
    if (range.holds(places)) return places;
  }
}

// A number with all its digits, " 123.45" for 3 digits and 2 places (a trailing 0 of the
// decimals would be dropped, so such a draw is made again), its last digit in column 68.
void showExampleNumber(Session& session, int row, int digits, const DecimalSettings& settings) {
  const int width = digits + settings.decimalPlaces;
  const std::string text = drawExample(
      [&]() -> std::optional<std::string> {
        const float value = randomDigits(session, width) / settings.placeScale();
        std::string drawn = numberString(value);
        if (static_cast<int>(drawn.size()) == width + 2) return drawn;
        return std::nullopt;
      },
      "runDecimalDialogue");
  session.console.moveCursor(row, 67 - width);
  session.console.printText(text);
}

void showDigitCount(Console& console, int row, int digits) {
  console.moveCursor(row, kAnswerColumn);
  useBannerColours(console);
  console.printNumber(static_cast<std::int16_t>(digits));
  boxRow(console, row);
}

}  // namespace

const FamilyQuestions& decimalQuestions() {
  static const FamilyQuestions questions{{
      {QuestionId::Places, "places", "1 to 3",
       [](const SheetAnswers&) {
         return AnswerRange{1, 3};
       }},
      // Three places leave room for only three digits before the point.
      {QuestionId::FirstDigits, "digits", "2 to 4, or 2 to 3 with 3 places",
       [](const SheetAnswers& a) {
         return AnswerRange{2, a.places == 3 ? 3.0 : 4.0};
       }},
      secondDigitsQuestion(),
      countQuestion(),
  }};
  return questions;
}

DecimalSettings runDecimalDialogue(Session& session, const std::string& signText) {
  Console& console = session.console;
  const FamilyQuestions& questions = decimalQuestions();
  DecimalSettings settings;
  SheetAnswers answers;

  const AnswerRange places = questions.rangeOf(QuestionId::Places, answers);
  console.moveCursor(kPlacesRow, 5);
  console.printText("Decimal places ? " + bracketText(places));
  settings.decimalPlaces = readDecimalPlaces(session, places);
  answers.places = settings.decimalPlaces;

  const AnswerRange first = questions.rangeOf(QuestionId::FirstDigits, answers);
  console.moveCursor(kFirstRow, 5);
  console.printText("Digits of the first number: " + bracketText(first));
  settings.firstDigits = readDigitCount(session, first);
  answers.firstDigits = settings.firstDigits;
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
  const AnswerRange second = questions.rangeOf(QuestionId::SecondDigits, answers);
  console.printText("Digits of the second number: " + bracketText(second));
  settings.secondDigits = readDigitCount(session, second);
  showDigitCount(console, kSecondRow, settings.secondDigits);
  showExampleNumber(session, kSecondRow, settings.secondDigits, settings);

  boxRow(console, kSecondRow + 1, "      ________      ");
  boxRow(console, kSecondRow + 2);
  settings.count.typed = askProblemCount(session, kCountRow - 1);
  boxRow(console, kCountRow + 1);
  boxBottomShadow(console, kCountRow + 2);
  useBrightColours(console);
  return settings;
}

}  // namespace tabulon
