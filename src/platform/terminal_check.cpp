/*
 * Runs the checks in order: standard input and output must be terminals, TERM must be set,
 * terminfo must know the type, and the type must have cursor addressing. The first check that
 * fails gives the message, and nothing is written to the terminal.
 */
#include "platform/terminal_check.hpp"

#include <curses.h>
#include <term.h>
#include <unistd.h>
#include <cstdlib>

namespace tabulon {
namespace {

constexpr const char* kUseATerminal =
    "run tabulon in an interactive terminal of at least 80 columns and 25 rows";

}  // namespace

std::optional<std::string> terminalUnfitReason() {
  if (!::isatty(STDIN_FILENO))
    return std::string("standard input is not a terminal; ") + kUseATerminal;
  if (!::isatty(STDOUT_FILENO)) {
    return std::string("standard output is not a terminal; ") + kUseATerminal;
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    return std::string("TERM is not set; set it to the terminal's type, such as xterm-256color");
  }
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK) {
    return "the terminal type '" + std::string(type) + "' (TERM) is unknown here";
  }
  // Only the description is read: nothing is sent to the terminal.
  const char* moveCursor = tigetstr("cup");
  // tigetstr returns (char*)-1 when the name is not a string capability and null when the type
  // lacks it; either way the terminal cannot be addressed.
  const bool addressable = moveCursor != nullptr && moveCursor != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable) {
    return "the terminal type '" + std::string(type) +
           "' cannot move the cursor; set TERM to a full-screen terminal, such as xterm-256color";
  }
  return std::nullopt;
}

}  // namespace tabulon
