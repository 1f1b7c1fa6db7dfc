/*
 * Runs one fraction worksheet in order: the family screen, the operation choice, the dialogue, the
 * drawing, and then printing only if the teacher agrees.
 */
#include "families/fraction/run_fractions.hpp"

#include <cstdint>

#include "families/fraction/fraction_dialogue.hpp"
#include "families/fraction/fraction_generation.hpp"
#include "families/fraction/fraction_printing.hpp"
#include "families/fraction/fraction_sheet.hpp"
#include "worksheet/family_run.hpp"
#include "worksheet/screens.hpp"

namespace tabulon {

void runFractions(Session& session) {
  const std::string siteText = enterFamily(session, "FRACTIONS");
  FractionSheet sheet;
  sheet.OperationCode = chooseOperation(session, operationLines(fractionOperations()));
  // Choosing the menu ends the run before any question is asked or anything is drawn.
  if (sheet.OperationCode == Operation::Menu) return;

  runFractionDialogue(session, sheet);
  const std::int32_t startSeconds = startWorking(session);
  generateFractions(session, sheet);

  // The start time is taken before drawing and passed to the print prompt; a refusal skips
  // printing.
  if (!askToPrint(session, startSeconds)) return;
  printFractionSheet(session, sheet, siteText);
}

}  // namespace tabulon
