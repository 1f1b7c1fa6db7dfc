// Drawing the problems of the whole-number and integer families.
#include <cmath>

#include "worksheet/digit_family.hpp"
#include "worksheet/family_run.hpp"
#include "worksheet/operands.hpp"
#include "worksheet/redraw.hpp"

namespace tabulon {
namespace {

// Each round tries for a first operand, then a second for it. After 10 rounds without a pair,
// drawWithRefills is told to fill the pools afresh.
constexpr int kRoundsPerFill = 10;

// First and second operand of problem i, by the family's rules.
void drawProblem(Session& session, const DigitFamilyRules& rules, ProblemSet& problems, int i) {
  // The first callable refills the operand pools and the second tries for a problem. Per the
  // header, a source that never varies ends in an error instead of a hang.
  drawWithRefills([&] { fillOperands(session, problems.firstDigits, problems.secondDigits); },
                  [&] {
                    for (int round = 0; round < kRoundsPerFill; ++round) {
                      const std::optional<float> first = drawWithin(kAttemptsPerOperand, [&] {
                        // tryFirst sees the previous problem's first operand. For problem 1 that
                        // is index 0, set to firstOfProblemZero.
                        return rules.tryFirst(session, problems.ProblemFirst[i - 1]);
                      });
                      // No first operand within its attempts means the pools have nothing usable,
                      // so this try ends and a refill follows.
                      if (!first) return false;
                      const std::optional<float> second = drawWithin(
                          kAttemptsPerOperand, [&] { return rules.trySecond(session, *first); });
                      // No second operand for this first one, so the next round draws a new first.
                      if (!second) continue;
                      // The operands are stored only once both are found, so a failed round leaves
                      // the arrays as they were.
                      problems.ProblemFirst[i] = *first;
                      problems.ProblemSecond[i] = *second;
                      return true;
                    }
                    return false;
                  },
                  "generateProblems");
}

float answerOf(const DigitFamilyRules& rules, ProblemSet& problems, int i) {
  const float first = problems.ProblemFirst[i];
  const float second = problems.ProblemSecond[i];
  // Every problem takes the sheet's one operation, and every other code goes to the family's
  // divide.
  switch (problems.OperationCode) {
    case Operation::Add:
      return first + second;
    case Operation::Subtract:
      return first - second;
    case Operation::Multiply:
      return first * second;
    default: {
      const auto [quotient, remainder] = rules.divide(first, second);
      // Only division writes a remainder; other problems keep the value the arrays were sized
      // with.
      problems.ProblemRemainder[i] = remainder;
      return quotient;
    }
  }
}

}  // namespace

void generateProblems(Session& session, const DigitFamilyRules& rules, ProblemSet& problems) {
  // The arrays are sized before either path, so drawChosen writes into arrays that already exist.
  sizeProblemArrays(problems.count.drawn(), problems.ProblemFirst, problems.ProblemSecond,
                    problems.ProblemAnswer, problems.ProblemRemainder);

  session.seedRandom();
  // The sheet number is drawn right after seeding, before any problem, on both paths.
  problems.sheetLabel = drawSheetNumber(session);
  // Both problem choices and a drawChosen hook are needed; without either, the family's own draw
  // runs.
  if (session.choices.chosen() && rules.drawChosen != nullptr) {
    rules.drawChosen(session, problems);
    // The chosen draw has already finished, so the progress field simply counts from 1 up to the
    // count.
    for (int i = 1; i <= problems.count.drawn(); ++i) {
      showProgress(session, DigitDialogueRows::kCount, i);
    }
    return;
  }
  // The pools are filled once here; drawProblem refills them when a problem cannot be made from
  // them.
  fillOperands(session, problems.firstDigits, problems.secondDigits);

  for (int i = 1; i <= problems.count.drawn(); ++i) {
    // Index 0 is what problem 1's first operand must differ from.
    problems.ProblemFirst[0] = rules.firstOfProblemZero;
    drawProblem(session, rules, problems, i);
    problems.ProblemAnswer[i] = answerOf(rules, problems, i);
    showProgress(session, DigitDialogueRows::kCount, i);
  }
}

}  // namespace tabulon
