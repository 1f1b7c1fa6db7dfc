#pragma once
// The family's screen dialogue: the operation choice on the bar, then the digit counts
// and the problem count on the left, with a live example box at columns 55 to 74.

#include "families/whole/family_rules.hpp"

namespace tabulon {

// Polls until 1 to 5; shows the chosen operation's line on row 1. Returns the code.
int chooseOperation(Session& session, const FamilyRules& rules);

// Asks the digit counts and the problem count; fills those fields of the problem set.
void runDialogue(Session& session, const FamilyRules& rules, ProblemSet& problems);

}  // namespace tabulon
