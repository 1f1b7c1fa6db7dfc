/*
 * Supplies the integer family's rules to the shared digit-family run. These are operand attempts
 * that add a random sign, pictures sized by the first number's digits, a division key row with
 * remainders, and a division whose remainder is never negative. runIntegers passes all of these to
 * runDigitFamily.
 */
#include "families/integer/run_integers.hpp"

#include "devices/number_text.hpp"
#include "worksheet/chosen_sheets.hpp"
#include "worksheet/operands.hpp"

namespace tabulon {
namespace {

// A sign draw then an index draw: odd gives minus, even plus.
float signedDraw(Session& session, const OperandPool& pool, float& magnitude) {
  // The sign is drawn before the pool index on every attempt, so the number and order of draws
  // stay the same for a given seed.
  const float sign = randomInt(session, 10) % 2 == 1 ? -1.0f : 1.0f;
  // magnitude returns the unsigned pool value, so the callers test their rule on it and not on the
  // signed result.
  magnitude = pool[randomPoolIndex(session)];
  return magnitude * sign;
}

std::optional<float> tryFirst(Session& session, float previousFirst) {
  float magnitude = 0;
  const float value = signedDraw(session, session.OperandA, magnitude);
  // Magnitudes 0 and 1 fail, and so does a repeat of the previous signed first; 5 after -5 passes.
  if (magnitude > 1 && value != previousFirst) return value;
  return std::nullopt;
}

// The first operand is not read: any pool value other than 0 or 1, with either sign, passes.
std::optional<float> trySecond(Session& session, float) {
  float magnitude = 0;
  const float value = signedDraw(session, session.OperandB, magnitude);
  if (magnitude != 0 && magnitude != 1) return value;
  return std::nullopt;
}

Pictures pictures(int firstDigits, Operation operation) {
  // Products get a wider answer picture than sums, differences and quotients.
  const std::string answer = operation == Operation::Multiply ? "###,###,###" : "###,###";
  switch (firstDigits) {
    case 1:
    case 2:
      return {"###", answer};
    case 3:
      return {"####,", answer};
    default:
      return {"##,###", answer};
  }
}

void printDivisionKeyRow(Printer& printer, const ProblemSet& problems, const Pictures& pictures,
                         int i) {
  constexpr std::array<int, 3> kNumberColumns = {1, 27, 55};
  constexpr std::array<int, 3> kQuotientColumns = {6, 34, 62};
  for (int p = 0; p < 3; ++p) {
    const int k = i + p;
    printer.tabTo(kNumberColumns[p]);
    printer.printText(bareNumberText(static_cast<std::int16_t>(k)) + ".", PrintEnding::Continue);
    printer.tabTo(kQuotientColumns[p]);
    printer.printPicture(pictures.answerPicture, problems.ProblemAnswer[k], PrintEnding::Continue);
    printer.printText("; R =", PrintEnding::Continue);
    printer.printNumber(problems.ProblemRemainder[k], PrintEnding::Continue);
  }
  // The first empty print ends the row's line; the other two leave two blank lines.
  printer.printText("");
  printer.printText("");
  printer.printText("");
}

}  // namespace

const FamilyQuestions& integerQuestions() {
  static const FamilyQuestions questions{{
      {QuestionId::FirstDigits, "digits", "1 to 4",
       [](const SheetAnswers&) {
         return AnswerRange{1, 4};
       }},
      secondDigitsQuestion(),
      countQuestion(),
  }};
  return questions;
}

std::pair<float, float> divideWithPositiveRemainder(float dividend, float divisor) {
  const std::int32_t a = toWhole(dividend);
  const std::int32_t b = toWhole(divisor);
  // C++ division truncates toward zero, so a negative remainder is raised by |b| and the quotient
  // moves one step away. -7 / 2 first gives -3 R -1 and then -4 R 1. -7 / -2 gives 3 R -1 and then
  // 4 R 1, since 4 x -2 + 1 = -7.
  std::int32_t q = a / b;
  std::int32_t r = a % b;
  if (r < 0) {
    r = std::abs(b) - std::abs(r);
    q -= b > 0 ? 1 : -1;
  }
  return {static_cast<float>(q), static_cast<float>(r)};
}

const DigitFamilyRules& integerRules() {
  static const DigitFamilyRules rules{
      .familyName = "INTEGERS",
      .kindName = "integers",
      .operations = {{
          {"1. Add Integers", " - ADDITION OF INTEGERS", "+"},
          {"2. Subtract Integers", " - SUBTRACTION OF INTEGERS", "-"},
          {"3. Multiply Integers", " - MULTIPLICATION OF INTEGERS", "x"},
          {"4. Divide Integers", " - DIVISION OF INTEGERS", ")"},
      }},
      .questions = &integerQuestions(),
      .firstOfProblemZero = 0,
      .tryFirst = tryFirst,
      .trySecond = trySecond,
      .divide = divideWithPositiveRemainder,
      .drawChosen = drawChosenIntegers,
      .pictures = pictures,
      .underlineLeadingBlanks = 4,
      .operatorGap = 2,
      .keyNumberColumns = {1, 29, 57},
      .keyAnswerColumns = {7, 35, 63},
      .printDivisionKeyRow = printDivisionKeyRow,
      .quotientsByPicture = true,
  };
  return rules;
}

void runIntegers(Session& session) {
  runDigitFamily(session, integerRules());
}

}  // namespace tabulon
