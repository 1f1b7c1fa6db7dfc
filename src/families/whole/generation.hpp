#pragma once
// Drawing the sheet: the sheet number, the 200 pool values, then per problem the first
// operand (redrawn until the family's rule holds) and the second, and the answer. The
// draws come in exactly that order, so a seed always gives the same sheet.
//
// A pool can hold no acceptable value (every first-operand candidate is 0, 1 or equal to
// the previous one; or no second operand is smaller than a first of 2). Then, after a
// bounded number of attempts, a new first operand is drawn; after some such rounds the
// pools are filled afresh. Only a random source that never varies runs out of rounds,
// and that ends the run with an error rather than a hang.

#include "families/whole/family_rules.hpp"

namespace tabulon {

inline constexpr int kAttemptsPerOperand = 1000;
inline constexpr int kRoundsPerFill = 10;
inline constexpr int kFillsPerProblem = 20;

// Draws the sheet; shows the running problem number in the count field.
void generateProblems(Session& session, const FamilyRules& rules, ProblemSet& problems);

}  // namespace tabulon
