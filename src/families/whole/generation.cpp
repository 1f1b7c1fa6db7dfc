/*
 * Draws a sheet for the digit families in a fixed order of random draws: the seed, the sheet
 * number, the pools, and then each problem's operands and answer. The family's tryFirst and
 * trySecond hooks judge each attempt, and drawOperand and drawProblem limit how often they retry.
 */
#include "families/whole/generation.hpp"

#include <cmath>

#include "devices/colours.hpp"
#include "devices/errors.hpp"
#include "devices/number_text.hpp"
#include "worksheet/operands.hpp"

namespace tabulon {
namespace {

template <typename Attempt>
std::optional<float> drawOperand(Attempt attempt) {
  // The hook is called at most kAttemptsPerOperand times, and the first value it accepts is
  // returned.
  for (int n = 0; n < kAttemptsPerOperand; ++n) {
    if (std::optional<float> value = attempt()) return value;
  }
  return std::nullopt;
}

// First and second operand of problem i, by the family's rules.
void drawProblem(Session& session, const FamilyRules& rules, ProblemSet& problems, int i) {
  for (int fill = 0; fill < kFillsPerProblem; ++fill) {
    if (fill > 0) fillOperands(session, problems.firstDigits, problems.secondDigits);
    for (int round = 0; round < kRoundsPerFill; ++round) {
      const std::optional<float> first =
          drawOperand([&] { return rules.tryFirst(session, problems.ProblemFirst[i - 1]); });
      // If the pools give no acceptable first, they are refilled before any second is tried.
      if (!first) break;
      const std::optional<float> second =
          drawOperand([&] { return rules.trySecond(session, *first); });
      // If no second fits this first, the next round draws a new first.
      if (!second) continue;
      problems.ProblemFirst[i] = *first;
      problems.ProblemSecond[i] = *second;
      return;
    }
  }
  // This is reached only when every round of all 20 fills fails.
  throw FatalError("Random numbers exhausted", "generateProblems");
}

float answerOf(const FamilyRules& rules, ProblemSet& problems, int i) {
  const float first = problems.ProblemFirst[i];
  const float second = problems.ProblemSecond[i];
  switch (problems.OperationCode) {
    case 1:
      return first + second;
    case 2:
      return first - second;
    case 3:
      return first * second;
    // Any code other than 1 to 3 is treated as division. Only division writes a remainder; for the
    // other operations it stays at the 0 set by assign.
    default: {
      const auto [quotient, remainder] = rules.divide(first, second);
      problems.ProblemRemainder[i] = remainder;
      return quotient;
    }
  }
}

}  // namespace

void generateProblems(Session& session, const FamilyRules& rules, ProblemSet& problems) {
  // The arrays get one slot more than the count because index 0 holds the previous first; a
  // negative count still gives size 1. assign clears any values left from an earlier sheet.
  const auto size = static_cast<std::size_t>(std::max(problems.count, 0) + 1);
  problems.ProblemFirst.assign(size, 0.0f);
  problems.ProblemSecond.assign(size, 0.0f);
  problems.ProblemAnswer.assign(size, 0.0f);
  problems.ProblemRemainder.assign(size, 0.0f);

  session.seedRandom();
  problems.sheetLabel = numberString(randomDigits(session, 3));
  fillOperands(session, problems.firstDigits, problems.secondDigits);

  Console& console = session.console;
  for (int i = 1; i <= problems.count; ++i) {
    // Index 0 is reset before every problem, though only problem 1 reads it.
    problems.ProblemFirst[0] = rules.firstOfProblemZero;
    drawProblem(session, rules, problems, i);
    problems.ProblemAnswer[i] = answerOf(rules, problems, i);
    console.moveCursor(10, 45);
    useBannerColours(console);
    console.printPicture("##", static_cast<std::int16_t>(i));
  }
}

}  // namespace tabulon
