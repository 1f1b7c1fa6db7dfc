#pragma once
// The screen pieces every family shows: the operation bar on row 1, the blinking WORKING
// box (rows 14 to 19, columns 20 to 58) while a sheet is drawn, and the printer prompt
// that tells the seconds taken and waits for SPACE (print) or ESC (back to the menu).

#include <cstdint>
#include <string>

#include "worksheet/session.hpp"

namespace tabulon {

void showOperationBar(Console& console, const std::string& familyName);
void showWorkingBox(Console& console);
// startSeconds is the clock at the start of the work, rounded to whole seconds.
void showPrinterPrompt(Session& session, std::int32_t startSeconds);

// The rule under the prompt, then keys until SPACE (true) or ESC (false); every other key
// is taken and ignored.
bool awaitPrintGoAhead(Session& session);

// Shows the printer prompt and waits for the answer.
inline bool askToPrint(Session& session, std::int32_t startSeconds) {
  showPrinterPrompt(session, startSeconds);
  return awaitPrintGoAhead(session);
}

// A status line on row 23: leading blanks, the text, blanks to 79 characters.
void showStatusLine(Console& console, int leadingBlanks, const std::string& text);

}  // namespace tabulon
