#include "families/decimal/run_decimal_multiply_divide.hpp"

#include "devices/colours.hpp"
#include "families/decimal/decimal_family.hpp"
#include "worksheet/family_run.hpp"
#include "worksheet/screens.hpp"

namespace tabulon {
namespace {

// Fresh pools and site text like every family entry, but the screen shows only the chosen
// operation on row 1: the operation bar is gone.
std::string enterOperation(Session& session, Operation operation) {
  std::string siteText = startFamilyScreen(session);
  Console& console = session.console;
  console.moveCursor(1, 1);
  useBannerColours(console);
  console.printText(operationLine(decimalTexts(operation).line));
  useBrightColours(console);
  return siteText;
}

}  // namespace

void runDecimalMultiplyDivide(Session& session, Operation operation) {
  const std::string siteText = enterOperation(session, operation);
  const DecimalSettings settings = runDecimalDialogue(session, decimalTexts(operation).signText);
  const std::int32_t startSeconds = startWorking(session);
  const DoubleProblems problems = generateMultiplyDivide(session, operation, settings);

  if (!askToPrint(session, startSeconds)) return;
  printMultiplyDivideSheet(session, operation, settings, problems, siteText);
}

}  // namespace tabulon
