#include "worksheet/digit_family.hpp"

#include "worksheet/family_run.hpp"
#include "worksheet/screens.hpp"
#include "worksheet/sheet_run.hpp"

namespace tabulon {

void runDigitFamily(Session& session, const DigitFamilyRules& rules) {
  const std::string siteText = enterFamily(session, rules.familyName);
  ProblemSet problems;
  problems.OperationCode = chooseOperation(session, operationLines(rules.operations));
  if (problems.OperationCode == Operation::Menu) return;

  runDigitDialogue(session, rules, problems);
  const std::int32_t startSeconds = startWorking(session);
  generateProblems(session, rules, problems);

  if (!askToPrint(session, startSeconds)) return;
  printDigitSheet(session, rules, problems, siteText);
}

void printDigitSheet(Session& session, const DigitFamilyRules& rules, const ProblemSet& problems,
                     const std::string& siteText) {
  const Pictures pictures = rules.pictures(problems.firstDigits, problems.OperationCode);
  const OperationTexts& texts = forOperation(rules.operations, problems.OperationCode);
  const bool division = problems.OperationCode == Operation::Divide;

  const StackedLayout stacked{pictures.operandPicture,
                              texts.operatorText,
                              rules.operatorGap,
                              std::string(rules.underlineLeadingBlanks, ' ') +
                                  std::string(pictures.operandPicture.size() + 2, '_'),
                              {1, 29, 57}};
  const AnswerLayout answers{pictures.answerPicture, rules.keyNumberColumns,
                             rules.keyAnswerColumns};

  SheetPlan plan = sheetPlanOf(
      siteText, texts.headingSuffix, kDigitDateLine, problems.sheetLabel, problems.count,
      std::to_string(problems.firstDigits) + " and " + std::to_string(problems.secondDigits) +
          " digits, " + std::to_string(problems.count.drawn()) + " problems");
  if (division) {
    useLongDivisionRows(plan, pictures.operandPicture, problems.ProblemFirst,
                        problems.ProblemSecond);
    plan.printKeyRow = [&](Printer& printer, int i) {
      rules.printDivisionKeyRow(printer, problems, pictures, i);
    };
  } else {
    useStackedRows(plan, stacked, problems.ProblemFirst, problems.ProblemSecond);
    useAnswerRows(plan, answers, problems.ProblemAnswer);
  }
  printSheet(session, plan);
}

}  // namespace tabulon
