#pragma once
// Operands are redrawn until they obey the family's rule. The pools hold 100 values each,
// so a rule can fail for every one of them (all first operands 0 or 1, say); a redraw
// loop therefore gives up after a bounded number of attempts and the family tries
// something else (a new first operand, fresh pools), so that no sheet can hang.

#include <optional>

namespace tabulon {

inline constexpr int kAttemptsPerOperand = 1000;

// Calls attempt until it gives a value, at most `attempts` times.
template <typename Attempt>
auto drawWithin(int attempts, Attempt attempt) -> decltype(attempt()) {
  for (int n = 0; n < attempts; ++n) {
    if (auto value = attempt()) return value;
  }
  return std::nullopt;
}

}  // namespace tabulon
