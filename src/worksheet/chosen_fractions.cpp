/*
 * Draws two-fraction problems that keep the problem choices, and counts how many different ones
 * exist. drawFraction makes one fraction in lowest terms; tryChosenFraction pairs two, puts the
 * larger first in a difference, applies like or unlike denominators and reduces the answer,
 * returning nothing when the draw fails. drawChosenFractions gives each problem its operation
 * through operationsOfProblems and leaves retrying and repeat rejection to drawDifferentProblems,
 * comparing problems by keyOf. differentFractionProblems runs the same try on a fixed seed so its
 * count is the same every run.
 */
#include "worksheet/chosen_fractions.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <set>

#include "devices/errors.hpp"
#include "worksheet/chosen_numbers.hpp"

namespace tabulon {
namespace {

// The sample is split among the operations; eight numerator draws are allowed before a fraction
// fails.
constexpr int kSampleAttempts = 60000;
constexpr int kNumeratorAttempts = 8;
constexpr std::uint64_t kSampleSeed = 20260417;

// The min keeps the result below n should the product reach n.
int below(RandomSource& random, int n) {
  return std::min(n - 1, static_cast<int>(static_cast<double>(random.randomUnit()) * n));
}

// The largest whole number below a typed maximum: 11 below 12, 12 below 12.5.
int largestBelow(double maximum) {
  return static_cast<int>(std::ceil(maximum)) - 1;
}

// A fraction in lowest terms, or nothing; `denominator` given when it must be that one.
std::optional<std::array<int, 2>> drawFraction(RandomSource& random,
                                               const FractionSheetAsked& asked,
                                               const ProblemChoices& choices, int denominator) {
  const int topDenominator = largestBelow(asked.maxDenominator);
  const int topNumerator = largestBelow(asked.maxNumerator);
  // 2 + below(top - 1) runs from 2 to topDenominator: a maximum of 12 gives 2 to 11.
  const int d = denominator > 0 ? denominator : 2 + below(random, topDenominator - 1);
  // A proper fraction's numerator is drawn below its denominator, and a numerator that
  // shares a divisor with it is drawn again, so few draws are wasted.
  const int numerators = choices.properOnly ? std::min(topNumerator, d - 1) : topNumerator;
  // A proper fraction over 2 with a maximum numerator of 1 leaves no numerator at all.
  if (numerators < 1) return std::nullopt;
  for (int attempt = 0; attempt < kNumeratorAttempts; ++attempt) {
    const int n = 1 + below(random, numerators);
    // Over 4, a draw of 2 shares the divisor 2 and is drawn again.
    if (std::gcd(n, d) == 1) return std::array<int, 2>{n, d};
  }
  return std::nullopt;
}

}  // namespace

std::optional<ChosenFraction> tryChosenFraction(RandomSource& random,
                                                const FractionSheetAsked& asked,
                                                const ProblemChoices& choices, Operation op) {
  ChosenFraction p;
  p.op = op;
  const auto first = drawFraction(random, asked, choices, 0);
  if (!first) return std::nullopt;
  const bool like = choices.denominators == Denominators::Like;
  const auto second = drawFraction(random, asked, choices, like ? (*first)[1] : 0);
  if (!second) return std::nullopt;
  auto [a1, b1] = *first;
  auto [a2, b2] = *second;
  // A difference is taken from the larger fraction, so none is negative.
  if (p.op == Operation::Subtract && a1 * b2 < a2 * b1) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  // Tested after the swap; a pair with equal denominators fails the whole try.
  if (choices.denominators == Denominators::Unlike && b1 == b2) return std::nullopt;
  int numerator = 0;
  int denominator = 0;
  switch (p.op) {
    case Operation::Add:
      numerator = a1 * b2 + a2 * b1;
      denominator = b1 * b2;
      break;
    case Operation::Subtract:
      numerator = a1 * b2 - a2 * b1;
      denominator = b1 * b2;
      // Equal fractions give a difference of zero, which is refused.
      if (numerator <= 0) return std::nullopt;
      break;
    case Operation::Multiply:
      numerator = a1 * a2;
      denominator = b1 * b2;
      break;
    default:
      // Division multiplies by the reciprocal: 3/4 by 1/2 gives 6/4, then 3/2.
      numerator = a1 * b2;
      denominator = b1 * a2;
  }
  // 3/8 + 1/8 gives 32/64 with divisor 32, so 1/2.
  const int divisor = std::gcd(numerator, denominator);
  p.firstNumerator = a1;
  p.firstDenominator = b1;
  p.secondNumerator = a2;
  p.secondDenominator = b2;
  p.answerNumerator = numerator / divisor;
  p.answerDenominator = denominator / divisor;
  return p;
}

namespace {

using FractionKey = std::array<int, 5>;

// The answer follows from the operation and the fractions, so it is not part of the key; the same
// fractions under another operation are a different problem.
FractionKey keyOf(const ChosenFraction& p) {
  return {static_cast<int>(p.op), p.firstNumerator, p.firstDenominator, p.secondNumerator,
          p.secondDenominator};
}

}  // namespace

std::vector<ChosenFraction> drawChosenFractions(RandomSource& random,
                                                const FractionSheetAsked& asked,
                                                const ProblemChoices& choices, int count) {
  return drawDifferentProblems<ChosenFraction>(
      operationsOfProblems(random, asked.operation, choices, count),
      [&](Operation op) { return tryChosenFraction(random, asked, choices, op); },
      [](const ChosenFraction& a, const ChosenFraction& b) { return keyOf(a) == keyOf(b); });
}

int differentFractionProblems(const FractionSheetAsked& asked, const ProblemChoices& choices,
                              int wanted) {
  const std::vector<Operation> operations =
      choices.mixed() ? choices.operations : std::vector<Operation>{asked.operation};
  const int n = static_cast<int>(operations.size());
  // Each operation's share is rounded up: 30 wanted over 4 operations is 8 each.
  const int share = (wanted + n - 1) / n;
  int found = 0;
  for (const Operation op : operations) {
    // Each operation starts again from the same seed, so the count depends only on the asked and
    // the choices.
    Generator random(kSampleSeed);
    std::set<FractionKey> seen;
    for (int attempt = 0; attempt < kSampleAttempts / n; ++attempt) {
      if (const auto p = tryChosenFraction(random, asked, choices, op)) {
        seen.insert(keyOf(*p));
        if (static_cast<int>(seen.size()) >= share) break;
      }
    }
    found += static_cast<int>(seen.size());
  }
  // Shares rounded up can find more than wanted, 4 times 8 is 32, so the count is capped at 30.
  return std::min(found, wanted);
}

}  // namespace tabulon
