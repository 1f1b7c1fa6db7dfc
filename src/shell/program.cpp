#include "shell/program.hpp"

#include <array>
#include <string>

#include "devices/colours.hpp"
#include "devices/cp437.hpp"
#include "devices/errors.hpp"
#include "families/decimal/run_decimals.hpp"
#include "families/fraction/run_fractions.hpp"
#include "families/integer/run_integers.hpp"
#include "families/whole/run_whole_numbers.hpp"
#include "shell/one_line.hpp"
#include "shell/screens.hpp"
#include "worksheet/layout.hpp"
#include "worksheet/operands.hpp"
#include "worksheet/pages.hpp"

namespace tabulon {
namespace {

constexpr std::array<const char*, 5> kMenuEntries = {
    " 1.        Whole Numbers ", " 2.        Integers      ", " 3.        Decimals      ",
    " 4.        Fractions     ", " 5.        Quit          "};

void drawMenu(Console& console, const std::string& header) {
  useScreenColours(console);
  console.clearScreen();
  useBannerColours(console);
  console.moveCursor(1, centredColumn(header.size()));
  console.printText(header);
  useBannerColours(console);
  printCentred(console, 3, std::string(" Tabulon ") + kScreensRelease + " ");
  useScreenColours(console);
  console.moveCursor(5, 16);
  console.printText(" Select the type of numbers: ");
  console.moveCursor(6, 12);
  console.printText(std::string(56, kLowerHalfBlock));
  for (int k = 1; k <= 5; ++k) {
    console.moveCursor(2 * k + 6, 28);
    console.printText(kMenuEntries[k - 1]);
  }
  console.moveCursor(20, 12);
  console.printText(std::string(56, kUpperHalfBlock));
  usePanelColours(console);
  printCentred(console, 21, " ADDITION   SUBTRACTION    MULTIPLICATION    DIVISION ");
  useScreenColours(console);
  console.moveCursor(22, 12);
  console.printText(std::string(56, kLowerHalfBlock));
}

int readMenuChoice(Session& session) {
  Console& console = session.console;
  for (;;) {
    console.moveCursor(18, 25);
    console.printText("Enter your choice ", PrintEnding::Continue);
    useBannerColours(console);
    console.printText(" 1 - 5 ", PrintEnding::Continue);
    useScreenColours(console);
    const char key = session.keyboard.readKey()[0];
    if (key >= '1' && key <= '5') return key - '0';
  }
}

// The menu header: the site text and one blank, cut so that it can be centred.
std::string menuHeader(const std::string& siteLine) {
  std::string header = siteTextOf(siteLine) + " ";
  if (header.size() > kWidestCentredText) header.resize(kWidestCentredText);
  return header;
}

// "MESSAGE in WHERE", the standard report. A device error that kept the sheet carries what
// was kept after "; ": the place then follows the fault itself, in plain words, so that the
// report does not end on the place ("Device fault while printing to pipe; sheet 389 kept as").
std::string errorReport(const FatalError& error) {
  const std::string message = error.what();
  const std::size_t kept = message.find("; ");
  if (kept == std::string::npos) return message + " in " + error.where();
  return message.substr(0, kept) + " while " + error.where() + message.substr(kept);
}

}  // namespace

void runMainMenu(Session& session) {
  Console& console = session.console;
  const std::string header = menuHeader(readSiteLine(session.siteFile));
  for (;;) {
    drawMenu(console, header);
    const int choice = readMenuChoice(session);
    useHighlightColours(console);
    console.moveCursor(2 * choice + 6, 28);
    console.printText(kMenuEntries[choice - 1]);
    session.keyboard.pauseSeconds(3);
    useScreenColours(console);
    switch (choice) {
      case 1:
        runWholeNumbers(session);
        break;
      case 2:
        runIntegers(session);
        break;
      case 3:
        runDecimals(session);
        break;
      case 4:
        runFractions(session);
        break;
      default:
        return;
    }
  }
}

RunResult runProgram(Session& session) {
  try {
    clearOperands(session);
    showTitleScreen(session);
    runMainMenu(session);
    showClosingScreen(session);
    return {RunEnd::Normal, 0};
  } catch (const FatalError& error) {
    Console& console = session.console;
    if (console.cursorColumn() > 1) console.lineEnd();
    // The place may hold a queue name or path as typed: its control bytes show as "?".
    console.printText(oneLine(errorReport(error)));
    console.printText("Hit any key to return to system", PrintEnding::Continue);
    try {
      session.keyboard.readKey();
    } catch (const BreakRequest&) {
    }
    return {RunEnd::FatalError, 1};
  } catch (const BreakRequest&) {
    Console& console = session.console;
    if (console.cursorColumn() > 1) console.lineEnd();
    console.printText("*Break*");
    return {RunEnd::Break, 130};
  }
}

}  // namespace tabulon
