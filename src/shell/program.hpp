#pragma once
// The spine of a run: title screen, main menu (families 1 to 4, 5 quits), closing screen.
// runProgram returns the exit status; the error report and "*Break*" end it early.

#include "worksheet/session.hpp"

namespace tabulon {

enum class RunEnd { Normal, FatalError, Break };

struct RunResult {
  RunEnd end = RunEnd::Normal;
  int exitStatus = 0;
};

void runMainMenu(Session& session);

// Runs the whole program; a fatal error shows the error report and waits for a key.
RunResult runProgram(Session& session);

}  // namespace tabulon
