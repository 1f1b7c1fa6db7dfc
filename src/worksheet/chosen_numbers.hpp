#pragma once
// The choice-aware draw of whole numbers, integers and decimals (worksheet/choices.hpp):
// problems drawn straight from the random sequence, digit by digit, each kept only when it
// meets every choice, and never twice on a sheet. Values are whole numbers; a decimal's are
// scaled by 10^places (34.07 with 2 places is 3407), its products and quotients by
// 10^(2 x places), a quotient rounded half up (12.34 / 5.67 is 21764).
//
// Every problem gets a bounded number of attempts. Whether a sheet's count of different
// problems can be met is asked up front (differentProblems), so that a combination that
// cannot be met is refused before any sheet, naming the choice to change.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "devices/errors.hpp"
#include "devices/random_source.hpp"
#include "worksheet/choices.hpp"
#include "worksheet/operation.hpp"

namespace tabulon {

enum class ChosenKind { Whole, Integer, Decimal };

struct NumberSheetAsked {
  ChosenKind kind = ChosenKind::Whole;
  Operation operation = Operation::Add;  // the one operation when the sheet is not mixed
  int firstDigits = 2;                   // before the point for decimals
  int secondDigits = 1;
  int places = 0;  // decimals only
};

struct ChosenProblem {
  Operation op = Operation::Add;
  std::int64_t first = 0;
  std::int64_t second = 0;
  std::int64_t answer = 0;     // a decimal product or quotient at twice the places
  std::int64_t remainder = 0;  // whole-number and integer division, never negative
  bool operator==(const ChosenProblem&) const = default;
};

// One attempt at a problem of the operation: one that meets every choice, or nothing.
std::optional<ChosenProblem> tryChosenProblem(RandomSource& random, const NumberSheetAsked& asked,
                                              const ProblemChoices& choices, Operation op);

// The operation of each of a sheet's problems: the one operation, or on a mixed sheet each
// operation as often as the others (one more at most), in a random order.
std::vector<Operation> operationsOfProblems(RandomSource& random, Operation one,
                                            const ProblemChoices& choices, int count);

// How often a problem is drawn again before the choices are taken as unmeetable.
inline constexpr int kAttemptsPerProblem = 200000;

// One problem for each operation, each different from those before it (same(a, b) says two
// are the same problem): tryOne(op) draws one that meets the choices, or nothing, and has a
// bounded number of attempts for each problem.
template <typename Problem, typename Try, typename Same>
std::vector<Problem> drawDifferentProblems(const std::vector<Operation>& operations, Try tryOne,
                                           Same same) {
  std::vector<Problem> problems;
  problems.reserve(operations.size());
  for (const Operation op : operations) {
    bool made = false;
    for (int attempt = 0; attempt < kAttemptsPerProblem && !made; ++attempt) {
      const std::optional<Problem> p = tryOne(op);
      // A sheet holds at most 99 problems: looking through them costs less than a tree.
      if (!p || std::any_of(problems.begin(), problems.end(),
                            [&p, &same](const Problem& q) { return same(q, *p); })) {
        continue;
      }
      problems.push_back(*p);
      made = true;
    }
    if (!made) throw FatalError("No more different problems meet the choices", "sheet problems");
  }
  return problems;
}

// The sheet's problems, all different. Throws FatalError when a problem finds no
// acceptable draw within its attempts (the up-front check keeps that from a real sheet).
std::vector<ChosenProblem> drawChosenProblems(RandomSource& random, const NumberSheetAsked& asked,
                                              const ProblemChoices& choices, int count);

// How many different problems turned up in a fixed sample of attempts, up to `wanted`
// (on a mixed sheet each operation counted up to its share): below `wanted`, the sheet
// cannot be met, or only by a draw far slower than today's.
int differentProblems(const NumberSheetAsked& asked, const ProblemChoices& choices, int wanted);

// The other factor of a times-table fact runs 1 to this.
inline constexpr int kTableFactors = 12;

}  // namespace tabulon
