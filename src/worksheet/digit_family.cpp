/*
 * Runs one digit-family worksheet and turns its ProblemSet into paper. runDigitFamily goes
 * operation bar, dialogue, start time, drawing, printer prompt, printing. It returns early on Menu
 * or when printing is declined. printDigitSheet builds a SheetPlan with stacked rows or
 * long-division rows and the matching key rows. It also builds the content for the classroom page,
 * taking answers from ExactAnswer whenever the choice-aware draw filled it.
 */
#include "worksheet/digit_family.hpp"

#include "worksheet/family_run.hpp"
#include "worksheet/screens.hpp"
#include "worksheet/sheet_content_of.hpp"
#include "worksheet/sheet_run.hpp"

namespace tabulon {
namespace {

// Each problem's numbers as the worksheet and the key print them.
std::shared_ptr<const SheetContent> contentOfSheet(const DigitFamilyRules& rules,
                                                   const ProblemSet& problems,
                                                   const Pictures& pictures,
                                                   const SheetPlan& plan) {
  // The title names the operations in ProblemOperation, or OperationCode alone when that list is
  // empty.
  auto content =
      contentOf(plan, plainTitleOf(operationsOf(problems.ProblemOperation, problems.OperationCode),
                                   rules.kindName));
  for (int i = 1; i <= problems.count.drawn(); ++i) {
    // An empty ProblemOperation marks a one-operation sheet, so every problem takes the sheet's
    // operation.
    const Operation operation =
        problems.ProblemOperation.empty() ? problems.OperationCode : problems.ProblemOperation[i];
    const bool division = operation == Operation::Divide;
    ProblemContent problem;
    problem.layout = division ? ProblemLayout::LongDivision : ProblemLayout::Stacked;
    problem.op = problemOperatorOf(operation);
    problem.first.text = pictureText(pictures.operandPicture, problems.ProblemFirst[i]);
    problem.second.text = pictureText(pictures.operandPicture, problems.ProblemSecond[i]);
    const float answer = problems.ProblemAnswer[i];
    // Only division quotients can bypass the answer picture, and only when quotientsByPicture is
    // off.
    const bool byPicture = !division || rules.quotientsByPicture;
    // Non-division answers from a chosen sheet print from the double, so a large product is not
    // rounded. Quotients still come from the float ProblemAnswer.
    if (!problems.ExactAnswer.empty() && !division) {
      problem.answer.text = pictureText(pictures.answerPicture, problems.ExactAnswer[i]);
    } else {
      // Without the picture a quotient prints plainly ("1234") rather than grouped ("1,234").
      problem.answer.text =
          byPicture ? pictureText(pictures.answerPicture, answer) : printedText(answer);
    }
    // A remainder is set only for division.
    if (division) problem.remainder = printedText(problems.ProblemRemainder[i]);
    content->problems.push_back(std::move(problem));
  }
  return content;
}

}  // namespace

void runDigitFamily(Session& session, const DigitFamilyRules& rules) {
  // The site text is read as the screen is cleared, before the operation bar is shown.
  const std::string siteText = enterFamily(session, rules.familyName);
  ProblemSet problems;
  problems.OperationCode = chooseOperation(session, operationLines(rules.operations));
  // Menu leaves before any dialogue or drawing.
  if (problems.OperationCode == Operation::Menu) return;

  runDigitDialogue(session, rules, problems);
  // The start time is taken before drawing and handed on to the printer prompt.
  const std::int32_t startSeconds = startWorking(session);
  generateProblems(session, rules, problems);

  // Declining to print returns with the problems drawn but nothing printed.
  if (!askToPrint(session, startSeconds)) return;
  printDigitSheet(session, rules, problems, siteText);
}

void printDigitSheet(Session& session, const DigitFamilyRules& rules, const ProblemSet& problems,
                     const std::string& siteText) {
  const Pictures pictures = rules.pictures(problems.firstDigits, problems.OperationCode);
  const OperationTexts& texts = forOperation(rules.operations, problems.OperationCode);
  // Which rows are used depends only on the sheet's OperationCode, not on each problem's own
  // operation.
  const bool division = problems.OperationCode == Operation::Divide;

  const StackedLayout stacked{pictures.operandPicture,
                              texts.operatorText,
                              rules.operatorGap,
                              std::string(rules.underlineLeadingBlanks, ' ') +
                                  std::string(pictures.operandPicture.size() + 2, '_'),
                              {1, 29, 57}};
  const AnswerLayout answers{pictures.answerPicture, rules.keyNumberColumns,
                             rules.keyAnswerColumns};

  // With first digits 3, second digits 2 and 12 problems, the line reads "3 and 2 digits, 12
  // problems". Choice words such as "times tables 2, 5" replace the digit part.
  SheetPlan plan = sheetPlanOf(
      siteText, texts.headingSuffix, kDigitDateLine, problems.sheetLabel, problems.count,
      (problems.sizeWords.empty() ? std::to_string(problems.firstDigits) + " and " +
                                        std::to_string(problems.secondDigits) + " digits"
                                  : problems.sizeWords) +
          ", " + std::to_string(problems.count.drawn()) + " problems");
  // The content is built from the finished plan, because contentOf takes the plan.
  plan.content = contentOfSheet(rules, problems, pictures, plan);
  if (division) {
    useLongDivisionRows(plan, pictures.operandPicture, problems.ProblemFirst,
                        problems.ProblemSecond);
    // The key row captures rules, problems and pictures by reference; printSheet runs before this
    // function returns, while they still live.
    plan.printKeyRow = [&](Printer& printer, int i) {
      rules.printDivisionKeyRow(printer, problems, pictures, i);
    };
  } else {
    useStackedRows(plan, stacked, problems.ProblemFirst, problems.ProblemSecond);
    // ExactAnswer is empty unless the choice-aware draw ran, so the float answers are used
    // otherwise.
    if (problems.ExactAnswer.empty()) {
      useAnswerRows(plan, answers, problems.ProblemAnswer);
    } else {
      useAnswerRows(plan, answers, problems.ExactAnswer);
    }
  }
  printSheet(session, plan);
}

}  // namespace tabulon
