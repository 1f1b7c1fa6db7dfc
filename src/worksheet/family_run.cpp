/*
 * Holds the steps every family shares around its run: a fresh screen with the site text, the
 * operation bar, choosing an operation by key, timing the start, and showing progress.
 * chooseOperation polls keys until it gets an operation other than None. On each poll it writes
 * the key's operation into the session and echoes the line of an arithmetic one on row 1.
 */
#include "worksheet/family_run.hpp"

#include "devices/colours.hpp"
#include "devices/number.hpp"
#include "worksheet/operands.hpp"
#include "worksheet/screens.hpp"

namespace tabulon {

std::string startFamilyScreen(Session& session) {
  // The operands are cleared before the site line is read and the screen is wiped.
  clearOperands(session);
  std::string siteText = siteTextOf(readSiteLine(session.siteFile));
  useBrightColours(session.console);
  session.console.clearScreen();
  return siteText;
}

std::string enterFamily(Session& session, const std::string& familyName) {
  std::string siteText = startFamilyScreen(session);
  showOperationBar(session.console, familyName);
  useBrightColours(session.console);
  return siteText;
}

std::string operationLine(const std::string& text) {
  std::string line = "      " + text;
  // Six blanks indent the text, and the line is padded or cut to the console width so the banner
  // fills row 1.
  line.resize(Console::kColumns, ' ');
  return line;
}

Operation chooseOperation(Session& session, const PerOperation<std::string>& lines) {
  Console& console = session.console;
  for (;;) {
    const Operation operation = operationOfKey(session.keyboard.pollKey());
    // The session's OperationCode is written on every poll, None included.
    session.OperationCode = operation;
    console.moveCursor(1, 1);
    // Only arithmetic operations with a non-empty line are echoed; Menu returns without one.
    if (isArithmetic(operation) && !forOperation(lines, operation).empty()) {
      useBannerColours(console);
      console.printText(operationLine(forOperation(lines, operation)));
      useBrightColours(console);
    }
    // The loop ends only on an operation other than None; a poll that returns None is tried again.
    if (operation != Operation::None) return operation;
  }
}

std::int32_t startWorking(Session& session) {
  const std::int32_t startSeconds = toWhole(session.clockSeconds());
  showWorkingBox(session.console);
  session.showScreen();
  return startSeconds;
}

void showProgress(Session& session, int row, int problem) {
  Console& console = session.console;
  console.moveCursor(row, 45);
  useBannerColours(console);
  // The two-place picture overwrites the count's answer field at column 45 on each call.
  console.printPicture("##", static_cast<std::int16_t>(problem));
  session.showScreen();
}

}  // namespace tabulon
