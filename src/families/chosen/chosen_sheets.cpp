/*
 * Copies the choice-aware draws onto each family's own sheet arrays. Whole-number and integer
 * sheets share one digit-sheet path, decimal sheets share a template for Single and Double, and
 * fraction sheets are copied field by field. Each path takes the count from the sheet, asks for
 * that many problems, and moves the 0-based results into slots 1 to count, leaving slot 0
 * untouched. A problem's operation is stored only when the choices are mixed.
 */
#include "families/chosen/chosen_sheets.hpp"

#include <algorithm>

#include "families/chosen/chosen_fractions.hpp"
#include "families/chosen/chosen_numbers.hpp"

namespace tabulon {
namespace {

// 10^places by repeated multiplication: 2 places gives 100, and 0 or fewer places gives 1.
double scaleOf(int places) {
  double scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  return scale;
}

void drawDigitSheet(Session& session, ProblemSet& problems, ChosenKind kind) {
  const ProblemChoices& choices = session.choices;
  const NumberSheetSpec spec{kind, problems.OperationCode, problems.firstDigits,
                             problems.secondDigits, 0};
  const int count = problems.count.drawn();
  // The ProblemFirst, ProblemSecond, ProblemAnswer and ProblemRemainder arrays are written at
  // indexes 1 to count without being resized, so they must already hold count + 1 entries.
  // ExactAnswer, and ProblemOperation on a mixed sheet, are sized here.
  const std::vector<ChosenProblem> drawn = drawChosenProblems(session.random, spec, choices, count);
  problems.ExactAnswer.assign(static_cast<std::size_t>(count) + 1, 0.0);
  // ProblemOperation stays as it was unless the choices are mixed, and every later write to it is
  // guarded the same way.
  if (choices.mixed()) problems.ProblemOperation.assign(static_cast<std::size_t>(count) + 1, {});
  problems.sizeWords = tablesWords(choices);
  for (int i = 1; i <= count; ++i) {
    const ChosenProblem& p = drawn[static_cast<std::size_t>(i - 1)];
    problems.ProblemFirst[i] = static_cast<float>(p.first);
    problems.ProblemSecond[i] = static_cast<float>(p.second);
    problems.ProblemAnswer[i] = static_cast<float>(p.answer);
    problems.ProblemRemainder[i] = static_cast<float>(p.remainder);
    // ExactAnswer keeps the answer as a double beside the float copy in ProblemAnswer.
    problems.ExactAnswer[i] = static_cast<double>(p.answer);
    if (choices.mixed()) problems.ProblemOperation[i] = p.op;
  }
}

template <typename Value>
void drawDecimalSheet(Session& session, Operation operation, const DecimalSettings& settings,
                      DecimalProblems<Value>& problems) {
  const ProblemChoices& choices = session.choices;
  const NumberSheetSpec spec{ChosenKind::Decimal, operation, settings.firstDigits,
                             settings.secondDigits, settings.decimalPlaces};
  const int count = settings.count.drawn();
  const std::vector<ChosenProblem> drawn = drawChosenProblems(session.random, spec, choices, count);
  // Drawn operands are whole numbers and become decimals by division: 3407 with 2 places is 34.07.
  const double scale = scaleOf(settings.decimalPlaces);
  if (choices.mixed()) problems.ProblemOperation.assign(static_cast<std::size_t>(count) + 1, {});
  for (int i = 1; i <= count; ++i) {
    const ChosenProblem& p = drawn[static_cast<std::size_t>(i - 1)];
    // A product of two operands that each carry the places carries twice the places. For example,
    // 1234 × 567 = 699678, which with 2 places becomes 699678 / 10000 = 69.9678, the same as 12.34
    // × 5.67.
    const bool twicePlaces = p.op == Operation::Multiply || p.op == Operation::Divide;
    problems.ProblemFirst[i] = static_cast<Value>(static_cast<double>(p.first) / scale);
    problems.ProblemSecond[i] = static_cast<Value>(static_cast<double>(p.second) / scale);
    problems.ProblemAnswer[i] =
        static_cast<Value>(static_cast<double>(p.answer) / (twicePlaces ? scale * scale : scale));
    if (choices.mixed()) problems.ProblemOperation[i] = p.op;
  }
}

}  // namespace

std::string tablesWords(const ProblemChoices& choices) {
  // Without tables there is nothing to name, so the result is empty.
  if (choices.tables.empty()) return {};
  const std::vector<Operation>& operations = choices.operations;
  // all_of is true for an empty operation list, so tables with no operations still give the words.
  const bool allFacts = std::all_of(operations.begin(), operations.end(), [](Operation op) {
    return op == Operation::Multiply || op == Operation::Divide;
  });
  if (!allFacts) return {};
  // Tables 2, 5 and 10 give "times tables 2, 5, 10", with a comma and a blank before every number
  // except the first.
  std::string words = "times tables ";
  for (std::size_t i = 0; i < choices.tables.size(); ++i) {
    words += (i > 0 ? ", " : "") + std::to_string(choices.tables[i]);
  }
  return words;
}

void drawChosenWholeNumbers(Session& session, ProblemSet& problems) {
  drawDigitSheet(session, problems, ChosenKind::Whole);
}

void drawChosenIntegers(Session& session, ProblemSet& problems) {
  drawDigitSheet(session, problems, ChosenKind::Integer);
}

void drawChosenDecimals(Session& session, Operation operation, const DecimalSettings& settings,
                        SingleProblems& problems) {
  drawDecimalSheet(session, operation, settings, problems);
}

void drawChosenDecimals(Session& session, Operation operation, const DecimalSettings& settings,
                        DoubleProblems& problems) {
  drawDecimalSheet(session, operation, settings, problems);
}

void drawChosenFractions(Session& session, FractionSheet& sheet) {
  const ProblemChoices& choices = session.choices;
  const FractionSheetSpec spec{sheet.OperationCode, sheet.maxDenominator, sheet.maxNumerator};
  const int count = sheet.count.drawn();
  const std::vector<ChosenFraction> drawn =
      drawChosenFractions(session.random, spec, choices, count);
  if (choices.mixed()) sheet.ProblemOperation.assign(static_cast<std::size_t>(count) + 1, {});
  // Fraction sheets from this path always mark their answers as mixed.
  sheet.mixedAnswers = true;
  for (int k = 1; k <= count; ++k) {
    const ChosenFraction& p = drawn[static_cast<std::size_t>(k - 1)];
    // Each numerator and denominator is narrowed to 16 bits.
    sheet.FirstNumerator[k] = static_cast<std::int16_t>(p.firstNumerator);
    sheet.FirstDenominator[k] = static_cast<std::int16_t>(p.firstDenominator);
    sheet.SecondNumerator[k] = static_cast<std::int16_t>(p.secondNumerator);
    sheet.SecondDenominator[k] = static_cast<std::int16_t>(p.secondDenominator);
    sheet.AnswerNumerator[k] = static_cast<std::int16_t>(p.answerNumerator);
    sheet.AnswerDenominator[k] = static_cast<std::int16_t>(p.answerDenominator);
    if (choices.mixed()) sheet.ProblemOperation[k] = p.op;
  }
}

}  // namespace tabulon
