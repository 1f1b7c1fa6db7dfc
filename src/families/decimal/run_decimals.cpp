/*
 * Runs the decimal family from the menu: it enters the family and lets the user choose an
 * operation. Addition and subtraction then go through the dialogue, timed drawing and an optional
 * print here. Multiplication and division are handed off whole to their own run, and choosing Menu
 * returns at once with nothing drawn.
 */
#include "families/decimal/run_decimals.hpp"

#include "families/decimal/decimal_family.hpp"
#include "families/decimal/run_decimal_multiply_divide.hpp"
#include "worksheet/family_run.hpp"
#include "worksheet/screens.hpp"

namespace tabulon {

void runDecimals(Session& session) {
  const std::string siteText = enterFamily(session, kDecimalFamilyName);
  // Multiplication and division show their line on a screen of their own.
  const PerOperation<std::string> lines{decimalTexts(Operation::Add).line,
                                        decimalTexts(Operation::Subtract).line, "", ""};
  const Operation operation = chooseOperation(session, lines);
  if (operation == Operation::Menu) return;
  // The site text from enterFamily is not passed on, because the multiply and divide run starts
  // its own screen.
  if (operation == Operation::Multiply || operation == Operation::Divide) {
    runDecimalMultiplyDivide(session, operation);
    return;
  }

  const DecimalSettings settings = runDecimalDialogue(session, decimalTexts(operation).signText);
  const std::int32_t startSeconds = startWorking(session);
  const SingleProblems problems = generateAddSubtract(session, operation, settings);

  // If the user declines to print, this returns and the drawn problems are dropped.
  if (!askToPrint(session, startSeconds)) return;
  printAddSubtractSheet(session, operation, settings, problems, siteText);
}

}  // namespace tabulon
