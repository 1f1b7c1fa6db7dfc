#include "worksheet/chosen_numbers.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>

#include "devices/errors.hpp"

namespace tabulon {
namespace {

// Attempts a problem gets; the up-front check has found enough different problems in far
// fewer, so a real sheet never comes near it.
// The fixed sample of the up-front check, and its seed.
constexpr int kSampleAttempts = 60000;
constexpr std::uint64_t kSampleSeed = 20260417;

std::int64_t powerOfTen(int exponent) {
  std::int64_t value = 1;
  for (int i = 0; i < exponent; ++i) value *= 10;
  return value;
}

// 0 to n - 1, uniform for the small ranges drawn here.
std::int64_t below(RandomSource& random, std::int64_t n) {
  const auto value =
      static_cast<std::int64_t>(static_cast<double>(random.randomUnit()) * static_cast<double>(n));
  return std::min(value, n - 1);
}

// A number of `width` digits, drawn digit by digit; with `leading` its first digit is 1 to
// 9, so it has exactly that many digits.
std::int64_t drawDigits(RandomSource& random, int width, bool leading) {
  std::int64_t value = 0;
  for (int i = 0; i < width; ++i) {
    const bool first = i == 0 && leading;
    value = value * 10 + (first ? 1 + below(random, 9) : below(random, 10));
  }
  return value;
}

std::int64_t drawSign(RandomSource& random) {
  return below(random, 2) == 0 ? -1 : 1;
}

bool isSigned(const NumberSheetAsked& asked) {
  return asked.kind == ChosenKind::Integer;
}

// Quotient and remainder with the remainder never negative: -7 / 2 is -4 R 1.
std::pair<std::int64_t, std::int64_t> divideWithRemainder(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  std::int64_t r = a % b;
  if (r < 0) {
    r += std::llabs(b);
    q -= b > 0 ? 1 : -1;
  }
  return {q, r};
}

// Whether the column work of the problem carries or borrows. An integer sum of unlike signs
// is worked as the larger magnitude less the smaller, a difference as a sum of the opposite.
bool regroups(Operation op, std::int64_t a, std::int64_t b) {
  if (op == Operation::Subtract) b = -b;
  const bool alike = (a < 0) == (b < 0);
  const std::int64_t x = std::llabs(a);
  const std::int64_t y = std::llabs(b);
  if (alike) return additionCarries(x, y);
  return subtractionBorrows(std::max(x, y), std::min(x, y));
}

// A fact of one of the tables: the other factor times the table, or their product divided
// by the table.
ChosenProblem tableFact(RandomSource& random, const NumberSheetAsked& asked,
                        const ProblemChoices& choices, Operation op) {
  const auto n = static_cast<std::int64_t>(choices.tables.size());
  std::int64_t table = choices.tables[static_cast<std::size_t>(below(random, n))];
  std::int64_t factor = 1 + below(random, kTableFactors);
  if (isSigned(asked)) {
    table *= drawSign(random);
    factor *= drawSign(random);
  }
  if (op == Operation::Divide) return {op, table * factor, table, factor, 0};
  return {op, factor, table, factor * table, 0};
}

// Two magnitudes of `width` and `narrower` digits that add (or, the first the larger,
// subtract) with no carry or borrow in any column: drawn column by column from the right,
// each pair of digits one that stays within its column, so no draw is wasted.
std::pair<std::int64_t, std::int64_t> withoutRegrouping(RandomSource& random, int width,
                                                        int narrower, bool exact, bool adding) {
  std::int64_t a = 0;
  std::int64_t b = 0;
  std::int64_t place = 1;
  for (int column = 0; column < width; ++column, place *= 10) {
    const std::int64_t lowA = exact && column == width - 1 ? 1 : 0;
    const std::int64_t lowB = exact && column == narrower - 1 ? 1 : 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
    if (column >= narrower) {
      x = lowA + below(random, 10 - lowA);
    } else {
      // One draw picks the pair among all that stay in the column, each as likely.
      const auto yRange = [&](std::int64_t top) {
        return adding ? std::max<std::int64_t>(0, 10 - top - lowB) : top - lowB + 1;
      };
      std::int64_t pairs = 0;
      for (std::int64_t top = lowA; top <= 9; ++top)
        pairs += std::max<std::int64_t>(0, yRange(top));
      std::int64_t pick = below(random, pairs);
      for (x = lowA; pick >= std::max<std::int64_t>(0, yRange(x)); ++x) {
        pick -= std::max<std::int64_t>(0, yRange(x));
      }
      y = lowB + pick;
    }
    a += x * place;
    b += y * place;
  }
  return {a, b};
}

// The smallest and largest magnitude of an operand of `digits` digits before the point.
std::pair<std::int64_t, std::int64_t> operandRange(int digits, int places, bool exact) {
  const std::int64_t top = powerOfTen(digits + places) - 1;
  return {exact ? powerOfTen(digits - 1 + places) : 0, top};
}

// A division with no remainder: the divisor first, then a quotient that keeps the dividend
// within its digits.
std::optional<std::pair<std::int64_t, std::int64_t>> exactDivision(RandomSource& random,
                                                                   const NumberSheetAsked& asked,
                                                                   bool exact) {
  const auto [low, high] = operandRange(asked.firstDigits, 0, exact);
  const std::int64_t divisor = drawDigits(random, asked.secondDigits, exact);
  if (divisor < 2) return std::nullopt;
  const std::int64_t fewest =
      std::max<std::int64_t>(1, (std::max(low, divisor) + divisor - 1) / divisor);
  const std::int64_t most = high / divisor;
  if (most < fewest) return std::nullopt;
  const std::int64_t quotient = fewest + below(random, most - fewest + 1);
  return std::make_pair(divisor * quotient, divisor);
}

// Sensible problems: no multiplier or divisor of 0 or 1, no dividend smaller than its
// divisor, no difference below zero in the unsigned kinds; integers keep their family's
// magnitudes of 2 or more.
bool sensible(const NumberSheetAsked& asked, Operation op, std::int64_t a, std::int64_t b) {
  const std::int64_t one = powerOfTen(asked.places);
  const std::int64_t x = std::llabs(a);
  const std::int64_t y = std::llabs(b);
  if (isSigned(asked) && (x < 2 || y < 2)) return false;
  switch (op) {
    case Operation::Add:
      return x > 0 && y > 0;
    case Operation::Subtract:
      return isSigned(asked) || (y > 0 && y < x);
    case Operation::Multiply:
      return x != 0 && x != one && y != 0 && y != one;
    default:
      return y != 0 && y != one && x >= y;
  }
}

void answer(const NumberSheetAsked& asked, ChosenProblem& p) {
  const std::int64_t scale = powerOfTen(asked.places);
  switch (p.op) {
    case Operation::Add:
      p.answer = p.first + p.second;
      break;
    case Operation::Subtract:
      p.answer = p.first - p.second;
      break;
    case Operation::Multiply:
      p.answer = p.first * p.second;
      break;
    default:
      if (asked.kind == ChosenKind::Decimal) {
        // Both operands carry the places, so first / second x 10^(2 places), half up.
        p.answer = (2 * p.first * scale * scale + p.second) / (2 * p.second);
      } else {
        std::tie(p.answer, p.remainder) = divideWithRemainder(p.first, p.second);
      }
  }
}

}  // namespace

std::vector<Operation> operationsOfProblems(RandomSource& random, Operation one,
                                            const ProblemChoices& choices, int count) {
  if (!choices.mixed()) return std::vector<Operation>(static_cast<std::size_t>(count), one);
  std::vector<Operation> operations;
  while (static_cast<int>(operations.size()) < count) {
    operations.insert(operations.end(), choices.operations.begin(), choices.operations.end());
  }
  for (std::size_t i = operations.size() - 1; i > 0; --i) {
    std::swap(
        operations[i],
        operations[static_cast<std::size_t>(below(random, static_cast<std::int64_t>(i) + 1))]);
  }
  operations.resize(static_cast<std::size_t>(count));
  return operations;
}

std::optional<ChosenProblem> tryChosenProblem(RandomSource& random, const NumberSheetAsked& asked,
                                              const ProblemChoices& choices, Operation op) {
  const bool division = op == Operation::Divide;
  if (!choices.tables.empty() && (op == Operation::Multiply || division)) {
    return tableFact(random, asked, choices, op);
  }
  const bool exact = choices.exactDigits;
  ChosenProblem p{op};
  const bool wholeDivision = division && asked.kind != ChosenKind::Decimal;
  if (wholeDivision && choices.remainders == Remainders::None) {
    const auto drawn = exactDivision(random, asked, exact);
    if (!drawn) return std::nullopt;
    std::tie(p.first, p.second) = *drawn;
    if (isSigned(asked)) {
      p.first *= drawSign(random);
      p.second *= drawSign(random);
    }
  } else if (choices.regroup == Regroup::None &&
             (op == Operation::Add || op == Operation::Subtract)) {
    // An integer problem is worked on its magnitudes, added when the signs make it a sum of
    // like numbers, else the smaller taken from the larger.
    const std::int64_t signA = isSigned(asked) ? drawSign(random) : 1;
    const std::int64_t signB = isSigned(asked) ? drawSign(random) : 1;
    const bool adding = (op == Operation::Add) == (signA == signB);
    const auto [a, b] = withoutRegrouping(random, asked.firstDigits + asked.places,
                                          asked.secondDigits + asked.places, exact, adding);
    p.first = signA * a;
    p.second = signB * b;
  } else {
    p.first = drawDigits(random, asked.firstDigits + asked.places, exact);
    p.second = drawDigits(random, asked.secondDigits + asked.places, exact);
    if (isSigned(asked)) {
      p.first *= drawSign(random);
      p.second *= drawSign(random);
    }
  }
  if (!sensible(asked, op, p.first, p.second)) return std::nullopt;
  // No regrouping is drawn so (withoutRegrouping); some is kept only when drawn.
  if (choices.regroup == Regroup::Some && (op == Operation::Add || op == Operation::Subtract)) {
    if (regroups(op, p.first, p.second) != (choices.regroup == Regroup::Some)) {
      return std::nullopt;
    }
  }
  answer(asked, p);
  if (wholeDivision && choices.remainders == Remainders::Always && p.remainder == 0) {
    return std::nullopt;
  }
  return p;
}

std::vector<ChosenProblem> drawChosenProblems(RandomSource& random, const NumberSheetAsked& asked,
                                              const ProblemChoices& choices, int count) {
  return drawDifferentProblems<ChosenProblem>(
      operationsOfProblems(random, asked.operation, choices, count),
      [&](Operation op) { return tryChosenProblem(random, asked, choices, op); },
      [](const ChosenProblem& a, const ChosenProblem& b) {
        return a.first == b.first && a.second == b.second && a.op == b.op;
      });
}

int differentProblems(const NumberSheetAsked& asked, const ProblemChoices& choices, int wanted) {
  const std::vector<Operation> operations =
      choices.mixed() ? choices.operations : std::vector<Operation>{asked.operation};
  const int n = static_cast<int>(operations.size());
  const int share = (wanted + n - 1) / n;
  int found = 0;
  for (const Operation op : operations) {
    Generator random(kSampleSeed);
    std::set<std::pair<std::int64_t, std::int64_t>> seen;
    for (int attempt = 0; attempt < kSampleAttempts / n; ++attempt) {
      if (const std::optional<ChosenProblem> p = tryChosenProblem(random, asked, choices, op)) {
        seen.insert({p->first, p->second});
        if (static_cast<int>(seen.size()) >= share) break;
      }
    }
    found += static_cast<int>(seen.size());
  }
  return std::min(found, wanted);
}

}  // namespace tabulon
