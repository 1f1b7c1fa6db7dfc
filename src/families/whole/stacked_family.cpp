/*
 * Runs one stacked-number sheet from menu to paper. It clears the operands and reads the site
 * line, shows the operation menu, then runs the dialogue, generates the problems and prints them
 * if askToPrint agrees. Choice 5 returns before any of that.
 */
#include <cmath>

#include "devices/colours.hpp"
#include "families/whole/dialogue.hpp"
#include "families/whole/family_rules.hpp"
#include "families/whole/generation.hpp"
#include "families/whole/printing.hpp"
#include "worksheet/operands.hpp"
#include "worksheet/screens.hpp"

namespace tabulon {

void runStackedFamily(Session& session, const FamilyRules& rules) {
  clearOperands(session);
  const std::string siteText = siteTextOf(readSiteLine(session.siteFile));
  Console& console = session.console;
  useBrightColours(console);
  console.clearScreen();
  showOperationBar(console, rules.familyName);
  useBrightColours(console);

  ProblemSet problems;
  problems.OperationCode = chooseOperation(session, rules);
  if (problems.OperationCode == 5) return;

  runDialogue(session, rules, problems);
  // The clock is read after the dialogue, so the time handed to askToPrint counts from the end of
  // the questions.
  const std::int32_t startSeconds = toWhole(session.clockSeconds());
  showWorkingBox(console);
  generateProblems(session, rules, problems);

  if (!askToPrint(session, startSeconds)) return;
  printWorksheetAndKey(session, rules, problems, siteText);
}

}  // namespace tabulon
