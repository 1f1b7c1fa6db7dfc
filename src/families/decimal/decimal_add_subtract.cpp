// Addition and subtraction problems, in single precision. The first operand lies above 10:
// a pool value of 10 or less is lifted by ones (3.45 becomes 10.45, 0 becomes 11). The
// second is a pool value above 1, scaled down by random factors until it is below the
// first; it keeps all its digits, and only printing rounds it to the places.
#include <algorithm>
#include <optional>

#include "families/decimal/decimal_chosen.hpp"
#include "families/decimal/decimal_family.hpp"
#include "worksheet/family_run.hpp"
#include "worksheet/operands.hpp"
#include "worksheet/redraw.hpp"

namespace tabulon {
namespace {

float firstOperand(Session& session, float placeScale) {
  float first = session.OperandA[randomPoolIndex(session)] / placeScale;
  while (first <= 10) first += 1;
  return first;
}

std::optional<float> secondAboveOne(Session& session, float placeScale) {
  return drawWithin(kAttemptsPerOperand, [&]() -> std::optional<float> {
    const float second = session.OperandB[randomPoolIndex(session)] / placeScale;
    if (second > 1) return second;
    return std::nullopt;
  });
}

// Each factor is a fresh random unit; a source that keeps giving values near 1 gives up.
std::optional<float> scaledBelow(Session& session, float second, float first) {
  for (int pass = 0; pass < kAttemptsPerOperand; ++pass) {
    if (second < first) return second;
    second = session.randomUnit() * second;
  }
  return std::nullopt;
}

// When no pool value above 1 turns up, the pools are filled afresh and the problem is
// drawn again from its first operand.
void drawProblem(Session& session, const DecimalSettings& settings, SingleProblems& problems,
                 int i) {
  const float placeScale = settings.placeScale();
  drawWithRefills([&] { fillOperands(session, settings.firstWidth(), settings.secondWidth()); },
                  [&] {
                    const float first = firstOperand(session, placeScale);
                    const std::optional<float> drawn = secondAboveOne(session, placeScale);
                    if (!drawn) return false;
                    const std::optional<float> second = scaledBelow(session, *drawn, first);
                    if (!second) return false;
                    problems.ProblemFirst[i] = first;
                    problems.ProblemSecond[i] = *second;
                    return true;
                  },
                  "generateAddSubtract");
}

}  // namespace

SingleProblems generateAddSubtract(Session& session, Operation operation,
                                   const DecimalSettings& settings) {
  SingleProblems problems;
  sizeProblemArrays(settings.count.drawn(), problems.ProblemFirst, problems.ProblemSecond,
                    problems.ProblemAnswer);

  session.seedRandom();
  if (session.choices.chosen()) {
    problems.sheetLabel = drawSheetNumber(session);
    drawChosenDecimals(session, operation, settings, problems);
    for (int i = 1; i <= settings.count.drawn(); ++i) {
      showProgress(session, DecimalDialogueRows::kCount, i);
    }
    return problems;
  }
  fillOperands(session, settings.firstWidth(), settings.secondWidth());
  problems.sheetLabel = drawSheetNumber(session);

  for (int i = 1; i <= settings.count.drawn(); ++i) {
    drawProblem(session, settings, problems, i);
    const float first = problems.ProblemFirst[i];
    const float second = problems.ProblemSecond[i];
    problems.ProblemAnswer[i] = operation == Operation::Add ? first + second : first - second;
    showProgress(session, DecimalDialogueRows::kCount, i);
  }
  return problems;
}

}  // namespace tabulon
