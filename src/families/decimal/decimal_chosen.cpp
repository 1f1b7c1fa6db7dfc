/*
 * Puts the choice-aware draw on a decimal sheet in place of the faithful draw, through one
 * template shared by Single and Double sheets. The drawn whole numbers are divided by 10^places
 * and stored at indexes 1 to count.
 */
#include "families/decimal/decimal_chosen.hpp"

#include "worksheet/chosen_numbers.hpp"

namespace tabulon {
namespace {

// Repeated multiplication: 3 places gives 1000, and 0 gives 1.
double scaleOf(int places) {
  double scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  return scale;
}

template <typename Value>
void drawDecimalSheet(Session& session, Operation operation, const DecimalSettings& settings,
                      DecimalProblems<Value>& problems) {
  const ProblemChoices& choices = session.choices;
  const NumberSheetAsked asked{ChosenKind::Decimal, operation, settings.firstDigits,
                               settings.secondDigits, settings.decimalPlaces};
  const int count = settings.count.drawn();
  const std::vector<ChosenProblem> drawn =
      drawChosenProblems(session.random, asked, choices, count);
  // For example, 567 with 2 places becomes 5.67.
  const double scale = scaleOf(settings.decimalPlaces);
  if (choices.mixed()) problems.ProblemOperation.assign(static_cast<std::size_t>(count) + 1, {});
  for (int i = 1; i <= count; ++i) {
    const ChosenProblem& p = drawn[static_cast<std::size_t>(i - 1)];
    // Multiply and divide answers carry twice the places, so they are divided by scale squared:
    // 699678 with 2 places becomes 69.9678.
    const bool twicePlaces = p.op == Operation::Multiply || p.op == Operation::Divide;
    problems.ProblemFirst[i] = static_cast<Value>(static_cast<double>(p.first) / scale);
    problems.ProblemSecond[i] = static_cast<Value>(static_cast<double>(p.second) / scale);
    problems.ProblemAnswer[i] =
        static_cast<Value>(static_cast<double>(p.answer) / (twicePlaces ? scale * scale : scale));
    // Written only when ProblemOperation was sized just above, on a mixed sheet.
    if (choices.mixed()) problems.ProblemOperation[i] = p.op;
  }
}

}  // namespace

void drawChosenDecimals(Session& session, Operation operation, const DecimalSettings& settings,
                        SingleProblems& problems) {
  drawDecimalSheet(session, operation, settings, problems);
}

void drawChosenDecimals(Session& session, Operation operation, const DecimalSettings& settings,
                        DoubleProblems& problems) {
  drawDecimalSheet(session, operation, settings, problems);
}

}  // namespace tabulon
