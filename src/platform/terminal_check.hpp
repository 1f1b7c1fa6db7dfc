#pragma once
// Whether this terminal can run the program, asked before anything is drawn, so that a
// refusal leaves the screen as it was: standard input and output must be a terminal, and
// its type (TERM) must be known and able to move the cursor.
//   TERM=dumb                -> "the terminal type 'dumb' cannot move the cursor; ..."
//   tabulon < answers.txt    -> "standard input is not a terminal; ..."

#include <optional>
#include <string>

namespace tabulon {

// Nothing when the terminal will do; else the reason, as one line without a program name.
std::optional<std::string> terminalUnfitReason();

}  // namespace tabulon
