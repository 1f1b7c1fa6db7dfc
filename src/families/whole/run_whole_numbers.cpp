/*
 * Supplies the whole-number family's operand filters, integer division, print pictures and
 * division key row to the shared digit-family runner. They are gathered into one static
 * DigitFamilyRules that runWholeNumbers hands on. That table and the questions table are each
 * built on first use and returned by reference after that.
 */
#include "families/whole/run_whole_numbers.hpp"

#include <cmath>

#include "devices/number_text.hpp"
#include "worksheet/chosen_sheets.hpp"
#include "worksheet/operands.hpp"

namespace tabulon {
namespace {

std::optional<float> tryFirst(Session& session, float previousFirst) {
  // A draw from the first pool is kept only if it is above 1 and differs from the previous first
  // operand; otherwise nothing is returned.
  const float value = session.OperandA[randomPoolIndex(session)];
  if (value > 1 && value != previousFirst) return value;
  return std::nullopt;
}

std::optional<float> trySecond(Session& session, float first) {
  const float value = session.OperandB[randomPoolIndex(session)];
  // The second operand must be at least 1 and below the first: with a first operand of 12, draws
  // of 0 or 12 are refused and 11 is kept.
  if (value >= 1 && value < first) return value;
  return std::nullopt;
}

std::pair<float, float> divide(float dividend, float divisor) {
  // Both operands are made whole first, and integer division truncates, so 4015 and 12 give 334
  // with remainder 7.
  const std::int32_t a = toWhole(dividend);
  const std::int32_t b = toWhole(divisor);
  return {static_cast<float>(a / b), static_cast<float>(a % b)};
}

Pictures pictures(int firstDigits, Operation) {
  // The operation is ignored, so only the first operand's digit count picks the pair; any count
  // other than 2 or 3 gets the four-digit pair.
  switch (firstDigits) {
    case 2:
      return {"###", "##,###"};
    case 3:
      return {"####,", "#,###,###"};
    default:
      return {"#,###", "###,###,###"};
  }
}

// " 1 .   12 ; R = 3 ", each problem from its print zone; problem numbers from 10 on are
// followed by three blanks, those below 10 by two.
void printDivisionKeyRow(Printer& printer, const ProblemSet& problems, const Pictures&, int i) {
  for (int p = 0; p < 3; ++p) {
    const int k = i + p;
    const std::string numberPad = k >= 10 ? "   " : "  ";
    printer.printNumber(static_cast<std::int16_t>(k), PrintEnding::Continue);
    printer.printText(".", PrintEnding::Continue);
    printer.printText(numberPad, PrintEnding::Continue);
    printer.printNumber(problems.ProblemAnswer[k], PrintEnding::Continue);
    printer.printText("; R =", PrintEnding::Continue);
    // NextZone moves each following problem to the next print zone; of the two empty prints, the
    // first ends the row and the second leaves a blank line.
    printer.printNumber(problems.ProblemRemainder[k], PrintEnding::NextZone);
  }
  printer.printText("");
  printer.printText("");
}

}  // namespace

const FamilyQuestions& wholeNumberQuestions() {
  static const FamilyQuestions questions{{
      {QuestionId::FirstDigits, "digits", "2 to 4",
       [](const SheetAnswers&) {
         // The range ignores earlier answers, so it is always 2 to 4.
         return AnswerRange{2, 4};
       }},
      secondDigitsQuestion(),
      countQuestion(),
  }};
  return questions;
}

const DigitFamilyRules& wholeNumberRules() {
  // Operations are listed in menu order, so entry k serves operation code k + 1.
  static const DigitFamilyRules rules{
      .familyName = "WHOLE NUMBERS",
      .kindName = "whole numbers",
      .operations = {{
          {"1. Add Whole Numbers", " - WHOLE NUMBER ADDITION", "+"},
          {"2. Subtract Whole Numbers", " - WHOLE NUMBER SUBTRACTION", "-"},
          {"3. Multiply Whole Numbers", " - WHOLE NUMBER MULTIPLICATION", "x"},
          {"4. Divide Whole Numbers", " - WHOLE NUMBER DIVISION", ")"},
      }},
      .questions = &wholeNumberQuestions(),
      .firstOfProblemZero = 2,
      .tryFirst = tryFirst,
      .trySecond = trySecond,
      .divide = divide,
      .drawChosen = drawChosenWholeNumbers,
      .pictures = pictures,
      .underlineLeadingBlanks = 5,
      .operatorGap = 1,
      .keyNumberColumns = {1, 28, 56},
      .keyAnswerColumns = {9, 37, 65},
      .printDivisionKeyRow = printDivisionKeyRow,
  };
  return rules;
}

void runWholeNumbers(Session& session) {
  runDigitFamily(session, wholeNumberRules());
}

}  // namespace tabulon
