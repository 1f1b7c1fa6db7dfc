/*
 * Runs the screen dialogue for the digit families: chooseOperation polls until it gets 1 to 5, and
 * runDialogue asks for the digit counts and the problem count. runDialogue needs an operation code
 * of 1 to 4. As each answer comes in, it builds an example box in columns 55 to 75, and it seeds
 * the random source before drawing the example numbers.
 */
#include "families/whole/dialogue.hpp"

#include <cmath>

#include "devices/colours.hpp"
#include "devices/number_text.hpp"
#include "worksheet/operands.hpp"

namespace tabulon {
namespace {

constexpr char kUpperHalf = '\xdf';
constexpr char kLowerHalf = '\xdc';
constexpr char kDivisionSign = '\xf6';

// The numeric value of a key: a digit's value, 0 for anything else.
int keyValue(const std::string& key) {
  // A typed 0 and a non-digit key both give 0, so a caller cannot tell them apart.
  return key.size() == 1 && key[0] >= '0' && key[0] <= '9' ? key[0] - '0' : 0;
}

// One row of the example box: 20 cells black on grey and a black shadow cell after them.
void boxRow(Console& console, int row, const std::string& text = std::string(20, ' ')) {
  // Starting at column 55, the 20 cells end at column 74 and the shadow falls in column 75.
  console.moveCursor(row, 55);
  useInverseColours(console);
  console.printText(text, PrintEnding::Continue);
  console.setColours(0, 0);
  console.printText(" ", PrintEnding::Continue);
  // Colours are set back to inverse before returning.
  useInverseColours(console);
}

int readDigitCount(Session& session, int low, int high) {
  for (;;) {
    const int value = keyValue(session.keyboard.readKey());
    // Keys outside low to high are passed over without a message; when low is 1 or more, this
    // includes non-digit keys.
    if (value >= low && value <= high) return value;
  }
}

// An example number with exactly this many digits, its last digit in column 67.
void showExampleNumber(Session& session, int row, int digits) {
  std::string text;
  do {
    text = numberString(randomDigits(session, digits));
  } while (static_cast<int>(text.size()) != digits + 1);
  // Starting at column 67 - digits puts the last character in column 67: for 3 digits, columns 64
  // to 67.
  session.console.moveCursor(row, 67 - digits);
  session.console.printText(text);
}

void showRule(Console& console, int row, char block) {
  useScreenColours(console);
  console.moveCursor(row, 4);
  console.printText(std::string(47, block));
}

float readProblemCount(Session& session) {
  Console& console = session.console;
  for (;;) {
    float count = 0;
    // An empty or zero entry is asked for again, and the field is blanked before each read.
    while (count == 0) {
      console.moveCursor(10, 44);
      useBannerColours(console);
      console.printText("    ", PrintEnding::Continue);
      console.moveCursor(10, 45);
      count = session.keyboard.readLineSingle();
    }
    // The count must be 3 to 99 and a multiple of 3: 9 and 99 pass, while 10 and 102 are asked for
    // again.
    if (count <= 99 && count >= 3 && toWhole(count) % 3 == 0) return count;
  }
}

}  // namespace

int chooseOperation(Session& session, const FamilyRules& rules) {
  Console& console = session.console;
  for (;;) {
    const int code = keyValue(session.keyboard.pollKey());
    // The code is stored on every poll, including 0 when no digit key came.
    session.OperationCode = code;
    console.moveCursor(1, 1);
    if (code >= 1 && code <= 4) {
      useBannerColours(console);
      std::string line = "      " + rules.operations[code - 1].line;
      line.resize(80, ' ');
      console.printText(line);
      useBrightColours(console);
    }
    // Code 5 returns without writing a line on row 1.
    if (code >= 1 && code <= 5) return code;
  }
}

void runDialogue(Session& session, const FamilyRules& rules, ProblemSet& problems) {
  Console& console = session.console;
  // For division the example box shows the division sign instead of the operator text; the other
  // codes index operations by code - 1.
  const std::string signText = problems.OperationCode == 4
                                   ? std::string(1, kDivisionSign)
                                   : rules.operations[problems.OperationCode - 1].operatorText;

  console.moveCursor(5, 5);
  console.printText("Digits of the first number: (" + std::to_string(rules.minFirstDigits) +
                    " - 4) ");
  problems.firstDigits = readDigitCount(session, rules.minFirstDigits, 4);
  // The random source is seeded after the first key, before the example numbers are drawn.
  session.seedRandom();

  showRule(console, 4, kUpperHalf);
  console.moveCursor(4, 55);
  useInverseColours(console);
  console.printText(std::string(20, ' '));
  useBrightColours(console);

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
  // The second number may have no more digits than the first.
  problems.secondDigits = readDigitCount(session, 1, problems.firstDigits);
  console.moveCursor(7, 45);
  useBannerColours(console);
  console.printNumber(static_cast<std::int16_t>(problems.secondDigits));
  boxRow(console, 7);
  showExampleNumber(session, 7, problems.secondDigits);

  boxRow(console, 8, "      ________      ");
  boxRow(console, 9);
  showRule(console, 8, kLowerHalf);
  useBrightColours(console);
  console.moveCursor(9, 5);
  console.printText("Problems you want?");
  console.moveCursor(10, 8);
  console.printText("(Multiples of 3 up to 99)");

  problems.problemCount = readProblemCount(session);
  // count is what drawing and printing use; problemCount keeps the typed value.
  problems.count = toWhole(problems.problemCount);

  boxRow(console, 10);
  console.moveCursor(10, 60);
  console.printText(" (1 - " + plainNumberText(problems.problemCount) + ")");
  showRule(console, 11, kLowerHalf);
  boxRow(console, 11);
  console.moveCursor(12, 56);
  console.setColours(0, 1);
  console.printText(std::string(20, kUpperHalf));
  useBrightColours(console);
}

}  // namespace tabulon
