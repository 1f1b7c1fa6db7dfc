#pragma once
// The printed worksheet and its answer key. Addition, subtraction and multiplication stack
// three problems to a row, twelve to a page; division uses the long-division layout in
// elite pitch. The key lists 48 answers to a page under the same sheet number. Between
// and after them the program pauses count x 0.8 and count / 2.4 seconds.

#include "families/whole/family_rules.hpp"

namespace tabulon {

// The 80-character line of blanks to fill in at the head of a worksheet.
inline const std::string kWholeDateLine =
    "DATE ___/___/___  PERIOD ____  UNIT_____________  NAME _________________________";

// Prints the worksheet and the answer key, with the status lines and pauses between them.
void printWorksheetAndKey(Session& session, const FamilyRules& rules, const ProblemSet& problems,
                          const std::string& siteText);

// Pause lengths: whole seconds of count x 0.8 and count / 2.4, with the factors as the
// single-precision constants they always were (just above 0.8 and 2.4, so twelve
// problems give 4 seconds after the key, not 5).
int worksheetPauseSeconds(float problemCount);
int keyPauseSeconds(float problemCount);

}  // namespace tabulon
