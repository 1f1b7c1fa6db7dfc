// Multiplication and division problems, in double precision. The operands are not ordered
// by size; neighbouring problems never share a first operand nor a second one, and the
// problem before problem 1 counts as 2 and 2.
#include <algorithm>
#include <optional>
#include <utility>

#include "devices/number_text.hpp"
#include "families/decimal/decimal_chosen.hpp"
#include "families/decimal/decimal_double_rules.hpp"
#include "families/decimal/decimal_family.hpp"
#include "worksheet/family_run.hpp"
#include "worksheet/operands.hpp"
#include "worksheet/redraw.hpp"

namespace tabulon {
namespace {

constexpr double kProblemZeroOperand = 2;
// An answer whose text is longer would not read back as itself.
constexpr std::size_t kLongestAnswerText = 16;

struct DoubleRules {
  Operation operation = Operation::Multiply;
  double placeScale = 10;
  float quotientScale = 100;
};

double poolValue(Session& session, const OperandPool& pool, double placeScale) {
  return static_cast<double>(pool[randomPoolIndex(session)]) / placeScale;
}

std::optional<double> tryFirst(Session& session, const DoubleRules& rules, double previousFirst) {
  const double first = raisedFirst(poolValue(session, session.OperandA, rules.placeScale));
  if (first != previousFirst) return first;
  return std::nullopt;
}

// The second operand and the answer it gives.
std::optional<std::pair<double, double>> trySecond(Session& session, const DoubleRules& rules,
                                                   double first, double previousSecond) {
  const double second = raisedSecond(poolValue(session, session.OperandB, rules.placeScale));
  const double answer = cutAnswer(rules.operation == Operation::Multiply
                                      ? first * second
                                      : roundedQuotient(first, second, rules.quotientScale));
  if (numberString(answer).size() <= kLongestAnswerText && second != previousSecond) {
    return std::make_pair(second, answer);
  }
  return std::nullopt;
}

// When the pools hold nothing that differs from the previous problem, they are filled
// afresh and the problem is drawn again from its first operand.
void drawProblem(Session& session, const DecimalSettings& settings, const DoubleRules& rules,
                 DoubleProblems& problems, int i) {
  drawWithRefills([&] { fillOperands(session, settings.firstWidth(), settings.secondWidth()); },
                  [&] {
                    const std::optional<double> first = drawWithin(kAttemptsPerOperand, [&] {
                      return tryFirst(session, rules, problems.ProblemFirst[i - 1]);
                    });
                    if (!first) return false;
                    const auto second = drawWithin(kAttemptsPerOperand, [&] {
                      return trySecond(session, rules, *first, problems.ProblemSecond[i - 1]);
                    });
                    if (!second) return false;
                    problems.ProblemFirst[i] = *first;
                    problems.ProblemSecond[i] = second->first;
                    problems.ProblemAnswer[i] = second->second;
                    return true;
                  },
                  "generateMultiplyDivide");
}

}  // namespace

DoubleProblems generateMultiplyDivide(Session& session, Operation operation,
                                      const DecimalSettings& settings) {
  const DoubleRules rules{operation, settings.placeScale(),
                          settings.placeScale() * settings.placeScale()};
  DoubleProblems problems;
  sizeProblemArrays(settings.count.drawn(), problems.ProblemFirst, problems.ProblemSecond,
                    problems.ProblemAnswer);
  problems.ProblemFirst[0] = kProblemZeroOperand;
  problems.ProblemSecond[0] = kProblemZeroOperand;

  session.seedRandom();
  problems.sheetLabel = drawSheetNumber(session);
  if (session.choices.chosen()) {
    drawChosenDecimals(session, operation, settings, problems);
    for (int i = 1; i <= settings.count.drawn(); ++i) {
      showProgress(session, DecimalDialogueRows::kCount, i);
    }
    return problems;
  }
  fillOperands(session, settings.firstWidth(), settings.secondWidth());

  for (int i = 1; i <= settings.count.drawn(); ++i) {
    drawProblem(session, settings, rules, problems, i);
    showProgress(session, DecimalDialogueRows::kCount, i);
  }
  return problems;
}

}  // namespace tabulon
