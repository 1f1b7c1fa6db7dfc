// The digit-count dialogue of the whole-number and integer families.
#include "devices/colours.hpp"
#include "devices/cp437.hpp"
#include "devices/number_text.hpp"
#include "worksheet/dialogue_box.hpp"
#include "worksheet/digit_family.hpp"
#include "worksheet/operands.hpp"

namespace tabulon {
namespace {

constexpr int kCountRow = 10;

// An example number with exactly this many digits, its last digit in column 67.
void showExampleNumber(Session& session, int row, int digits) {
  std::string text;
  do {
    text = numberString(randomDigits(session, digits));
  } while (static_cast<int>(text.size()) != digits + 1);
  session.console.moveCursor(row, 67 - digits);
  session.console.printText(text);
}

}  // namespace

void runDigitDialogue(Session& session, const DigitFamilyRules& rules, ProblemSet& problems) {
  Console& console = session.console;
  const std::string signText =
      problems.OperationCode == Operation::Divide
          ? std::string(1, kDivisionSign)
          : forOperation(rules.operations, problems.OperationCode).operatorText;

  console.moveCursor(5, 5);
  console.printText("Digits of the first number: (" + std::to_string(rules.minFirstDigits) +
                    " - 4) ");
  problems.firstDigits = readDigitCount(session, rules.minFirstDigits, 4);
  session.seedRandom();

  showRule(console, 4, kUpperHalfBlock);
  boxTop(console, 4);

  console.moveCursor(5, 45);
  useBannerColours(console);
  console.printNumber(static_cast<std::int16_t>(problems.firstDigits));
  boxRow(console, 5);
  showExampleNumber(session, 5, problems.firstDigits);

  useBrightColours(console);
  boxRow(console, 6);
  console.moveCursor(6, 60);
  console.printText(signText);
  useBrightColours(console);

  console.moveCursor(7, 5);
  console.printText("Digits of the second number: (1 - " + std::to_string(problems.firstDigits) +
                    ")");
  problems.secondDigits = readDigitCount(session, 1, problems.firstDigits);
  console.moveCursor(7, 45);
  useBannerColours(console);
  console.printNumber(static_cast<std::int16_t>(problems.secondDigits));
  boxRow(console, 7);
  showExampleNumber(session, 7, problems.secondDigits);

  boxRow(console, 8, "      ________      ");
  boxRow(console, 9);
  problems.problemCount = askProblemCount(session, kCountRow - 1);
  problems.count = toWhole(problems.problemCount);
  boxRow(console, 11);
  boxBottomShadow(console, 12);
  useBrightColours(console);
}

}  // namespace tabulon
