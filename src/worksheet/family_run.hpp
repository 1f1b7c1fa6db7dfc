#pragma once
// The steps every family run takes around its own dialogue: fresh operand pools and the
// site text read again, a cleared screen with the operation bar; the operation picked
// with one key; the WORKING box while the problems are drawn, with a running count.

#include <cstdint>
#include <string>

#include "worksheet/operation.hpp"
#include "worksheet/session.hpp"

namespace tabulon {

// Clears the pools, reads CDE.DAT afresh and clears the screen in bright colours. Returns
// the site text that heads the printed worksheet.
std::string startFamilyScreen(Session& session);

// The same, then the operation bar with the family's name.
std::string enterFamily(Session& session, const std::string& familyName);

// The operation's line on row 1, six blanks in front and blanks to 80 columns:
//   "      1. Add Whole Numbers      ..."
std::string operationLine(const std::string& text);

// Polls until a key 1 to 5 and sets the session's OperationCode. An operation whose line
// is not empty shows it on row 1 in place of the bar.
Operation chooseOperation(Session& session, const PerOperation<std::string>& lines);

// The clock in whole seconds when the work starts, then the WORKING box, shown at once.
std::int32_t startWorking(Session& session);

// The number of the problem just drawn, through "##" in the count field of the row.
void showProgress(Session& session, int row, int problem);

}  // namespace tabulon
