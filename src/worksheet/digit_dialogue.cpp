// The digit-count dialogue of the whole-number and integer families.
#include "devices/colours.hpp"
#include "devices/cp437.hpp"
#include "devices/number_text.hpp"
#include "worksheet/dialogue_box.hpp"
#include "worksheet/digit_family.hpp"
#include "worksheet/operands.hpp"
#include "worksheet/redraw.hpp"

namespace tabulon {
namespace {

using Rows = DigitDialogueRows;

// An example number with exactly this many digits, its last digit in column 67.
void showExampleNumber(Session& session, int row, int digits) {
  const std::string text = drawExample(
      [&]() -> std::optional<std::string> {
        // numberString gives one more character than there are digits, a sign place in front. Any
        // other length means the draw had a different number of digits, for example a leading
        // zero, and drawExample tries again.
        std::string drawn = numberString(randomDigits(session, digits));
        if (static_cast<int>(drawn.size()) == digits + 1) return drawn;
        return std::nullopt;
      },
      "runDigitDialogue");
  // The sign place starts at 67 - digits, so the last digit lands on 67. For 3 digits the text
  // starts at 64 and the digits fill 65 to 67.
  session.console.moveCursor(row, 67 - digits);
  session.console.printText(text);
}

}  // namespace

void runDigitDialogue(Session& session, const DigitFamilyRules& rules, ProblemSet& problems) {
  Console& console = session.console;
  // Division shows the division sign character instead of the operation's operator text.
  const std::string signText =
      problems.OperationCode == Operation::Divide
          ? std::string(1, kDivisionSign)
          : forOperation(rules.operations, problems.OperationCode).operatorText;

  // answers collects the replies, so the second question's range can depend on the first digit
  // count.
  SheetAnswers answers;
  const AnswerRange first = rules.questions->rangeOf(QuestionId::FirstDigits, answers);
  console.moveCursor(Rows::kFirst, 5);
  console.printText("Digits of the first number: " + bracketText(first) + " ");
  problems.firstDigits = readDigitCount(session, first);
  answers.firstDigits = problems.firstDigits;
  // Reseeded once the first answer is in, before the example numbers draw from the random source.
  session.seedRandom();

  showRule(console, Rows::kFirst - 1, kUpperHalfBlock);
  // The box top shares the rule's row, one row above the first question.
  boxTop(console, Rows::kFirst - 1);

  console.moveCursor(Rows::kFirst, 45);
  useBannerColours(console);
  console.printNumber(static_cast<std::int16_t>(problems.firstDigits));
  // boxRow leaves the box colours current, so the example number prints inside the box.
  boxRow(console, Rows::kFirst);
  showExampleNumber(session, Rows::kFirst, problems.firstDigits);

  useBrightColours(console);
  // The sign row of the box has no example; the sign stands at column 60.
  boxRow(console, Rows::kSign);
  console.moveCursor(Rows::kSign, 60);
  console.printText(signText);
  useBrightColours(console);

  console.moveCursor(Rows::kSecond, 5);
  const AnswerRange second = rules.questions->rangeOf(QuestionId::SecondDigits, answers);
  console.printText("Digits of the second number: " + bracketText(second));
  problems.secondDigits = readDigitCount(session, second);
  console.moveCursor(Rows::kSecond, 45);
  useBannerColours(console);
  console.printNumber(static_cast<std::int16_t>(problems.secondDigits));
  boxRow(console, Rows::kSecond);
  showExampleNumber(session, Rows::kSecond, problems.secondDigits);

  // The underline row of the example sum sits under the second number.
  boxRow(console, Rows::kSecond + 1, "      ________      ");
  boxRow(console, Rows::kSecond + 2);
  // Asking on kCount - 1 puts the count's answer field on row kCount, where generateProblems later
  // shows its progress.
  problems.count.typed = askProblemCount(session, Rows::kCount - 1);
  boxRow(console, Rows::kCount + 1);
  // The shadow goes one row below the last box row.
  boxBottomShadow(console, Rows::kCount + 2);
  useBrightColours(console);
}

}  // namespace tabulon
