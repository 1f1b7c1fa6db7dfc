#pragma once
// Operands are redrawn until they obey the family's rule. The pools hold 100 values each,
// so a rule can fail for every one of them (all first operands 0 or 1, say); a redraw
// loop therefore gives up after a bounded number of attempts and the family tries
// something else (a new first operand, fresh pools), so that no sheet can hang. Only a
// random source that never varies runs out, and that ends the run with an error.

#include <algorithm>
#include <cstddef>
#include <optional>

#include "devices/errors.hpp"

namespace tabulon {

inline constexpr int kAttemptsPerOperand = 1000;
// Times a problem is tried on fresh pools before the run gives up.
inline constexpr int kFillsPerProblem = 20;
// Most draws make an example number for the dialogue's box at once.
inline constexpr int kExampleDraws = 100000;

// The end of a run whose random source gives nothing usable; `where` names the step.
[[noreturn]] inline void randomNumbersExhausted(const char* where) {
  throw FatalError("Random numbers exhausted", where);
}

// Calls attempt until it gives a value, at most `attempts` times.
template <typename Attempt>
auto drawWithin(int attempts, Attempt attempt) -> decltype(attempt()) {
  for (int n = 0; n < attempts; ++n) {
    if (auto value = attempt()) return value;
  }
  return std::nullopt;
}

// The draw step of every family: tryPools draws one problem from the pools as they are
// (true when it did); between tries refill fills the pools afresh.
template <typename Refill, typename TryPools>
void drawWithRefills(Refill refill, TryPools tryPools, const char* where) {
  for (int fill = 0; fill < kFillsPerProblem; ++fill) {
    if (fill > 0) refill();
    if (tryPools()) return;
  }
  randomNumbersExhausted(where);
}

// An example number for a dialogue's box: attempt gives one, or nothing when the value
// drawn does not show what the box needs.
template <typename Attempt>
auto drawExample(Attempt attempt, const char* where) {
  auto value = drawWithin(kExampleDraws, attempt);
  if (!value) randomNumbersExhausted(where);
  return *value;
}

// Sizes each per-problem array to indexes 0 to the count, every element cleared.
template <typename... Arrays>
void sizeProblemArrays(int count, Arrays&... arrays) {
  const auto size = static_cast<std::size_t>(std::max(count, 0) + 1);
  (arrays.assign(size, typename Arrays::value_type{}), ...);
}

}  // namespace tabulon
