/*
 * Runs the program on the Headless session and reads back its console and printer; when the script
 * runs out (ScriptEnded), runProgram returns an empty result instead of throwing.
 */
#include "harness.hpp"

#include "devices/screen_dump.hpp"

namespace tabulon::testing {

std::optional<RunResult> Headless::runProgram() {
  try {
    return tabulon::runProgram(session);
  } catch (const ScriptEnded&) {
    return std::nullopt;
  }
}

std::string Headless::row(int r) const {
  return rowText(session.console, r);
}
std::string Headless::screen() const {
  return screenText(session.console);
}
std::string Headless::dump() const {
  return screenDump(session.console);
}
std::string Headless::printed() const {
  return printerText(port.bytes());
}

}  // namespace tabulon::testing
