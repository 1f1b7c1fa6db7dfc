/*
 * Copies the problems of the choice-aware draw onto a fraction sheet, answers included, so nothing
 * is solved afterwards.
 */
#include "families/fraction/fraction_chosen.hpp"

#include "worksheet/chosen_fractions.hpp"

namespace tabulon {

void drawChosenFractions(Session& session, FractionSheet& sheet) {
  const ProblemChoices& choices = session.choices;
  const FractionSheetAsked asked{sheet.OperationCode, sheet.maxDenominator, sheet.maxNumerator};
  const int count = sheet.count.drawn();
  const std::vector<ChosenFraction> drawn =
      drawChosenFractions(session.random, asked, choices, count);
  // ProblemOperation is sized count + 1 only for mixed choices, because problems are numbered from
  // 1; otherwise it is left untouched.
  if (choices.mixed()) sheet.ProblemOperation.assign(static_cast<std::size_t>(count) + 1, {});
  // Every chosen sheet is marked for mixed answers, whatever its operations.
  sheet.mixedAnswers = true;
  for (int k = 1; k <= count; ++k) {
    // The drawn list counts from 0 and the sheet from 1, hence k - 1; each value is narrowed to 16
    // bits.
    const ChosenFraction& p = drawn[static_cast<std::size_t>(k - 1)];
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
