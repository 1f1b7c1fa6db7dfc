#pragma once
// The choice-aware draw of fractions (worksheet/choices.hpp): both fractions in lowest
// terms, denominators 2 up to below the maximum, numerators 1 up to below theirs; like or
// unlike denominators and proper fractions as chosen; no difference of zero or below, and no
// problem twice on a sheet. Answers are in lowest terms, zero never occurs.
//   3/8 + 1/8 = 1/2 (like), 2/3 + 1/4 = 11/12 (unlike), 3/4 % 1/2 = 3/2 (improper answer)

#include <optional>
#include <vector>

#include "devices/random_source.hpp"
#include "worksheet/choices.hpp"

namespace tabulon {

struct FractionSheetAsked {
  Operation operation = Operation::Add;
  double maxDenominator = 12;  // as typed; denominators are drawn below it
  double maxNumerator = 10;
};

struct ChosenFraction {
  Operation op = Operation::Add;
  int firstNumerator = 0, firstDenominator = 0;
  int secondNumerator = 0, secondDenominator = 0;
  int answerNumerator = 0, answerDenominator = 0;
};

std::optional<ChosenFraction> tryChosenFraction(RandomSource& random,
                                                const FractionSheetAsked& asked,
                                                const ProblemChoices& choices, Operation op);

// The sheet's problems, all different; FatalError when a problem finds no draw in its
// bounded attempts.
std::vector<ChosenFraction> drawChosenFractions(RandomSource& random,
                                                const FractionSheetAsked& asked,
                                                const ProblemChoices& choices, int count);

// As differentProblems for numbers: how many different problems a fixed sample found, up
// to `wanted`.
int differentFractionProblems(const FractionSheetAsked& asked, const ProblemChoices& choices,
                              int wanted);

}  // namespace tabulon
