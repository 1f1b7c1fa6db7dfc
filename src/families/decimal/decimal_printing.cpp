// Decimal sheets on paper. Addition, subtraction and multiplication stack their operands
// with the decimal points under each other in fields from columns 7, 35 and 63, the
// operator just before the field and the answer line from the operator's column:
//   "1.       45.60"
//   "     +    3.07"
//   "     _________"
// Division uses the long-division layout at elite pitch. Every key prints the answers in
// fields from the same columns.
#include <string>

#include "families/decimal/decimal_family.hpp"
#include "families/decimal/decimal_pictures.hpp"
#include "worksheet/problem_rows.hpp"
#include "worksheet/sheet_content_of.hpp"
#include "worksheet/sheet_run.hpp"

namespace tabulon {
namespace {

// The answer line runs from the operator's column to the last column of the field.
StackedLayout stackedLayout(const std::string& operandPicture, const std::string& operatorText) {
  return StackedLayout{
      operandPicture, operatorText, 1, std::string(operandPicture.size() + 1, '_'), {6, 34, 62}};
}

AnswerLayout answerLayout(const std::string& answerPicture) {
  return AnswerLayout{answerPicture, {1, 29, 57}, {7, 35, 63}};
}

SheetPlan basePlan(Operation operation, const DecimalSettings& settings,
                   const std::string& sheetLabel, const std::string& siteText) {
  return sheetPlanOf(
      siteText, decimalTexts(operation).headingSuffix, "", sheetLabel, settings.count,
      std::to_string(settings.decimalPlaces) + " decimal places, " +
          std::to_string(settings.firstDigits) + " and " + std::to_string(settings.secondDigits) +
          " digits, " + std::to_string(settings.count.drawn()) + " problems");
}

// Each problem's numbers through the pictures the worksheet and the key print them with.
template <typename Value>
std::shared_ptr<const SheetContent> contentOfSheet(const SheetPlan& plan, Operation operation,
                                                   const DecimalSettings& settings,
                                                   const DecimalProblems<Value>& problems,
                                                   const std::string& answerPicture) {
  auto content =
      contentOf(plan, plainTitleOf(operationsOf(problems.ProblemOperation, operation), "decimals"));
  const std::string operandPicture = operandPictureOf(settings.decimalPlaces);
  for (int i = 1; i <= settings.count.drawn(); ++i) {
    if (!problems.ProblemOperation.empty()) operation = problems.ProblemOperation[i];
    ProblemContent problem;
    problem.layout =
        operation == Operation::Divide ? ProblemLayout::LongDivision : ProblemLayout::Stacked;
    problem.op = problemOperatorOf(operation);
    problem.first.text = pictureText(operandPicture, problems.ProblemFirst[i]);
    problem.second.text = pictureText(operandPicture, problems.ProblemSecond[i]);
    problem.answer.text = pictureText(answerPicture, problems.ProblemAnswer[i]);
    content->problems.push_back(std::move(problem));
  }
  return content;
}

}  // namespace

void printAddSubtractSheet(Session& session, Operation operation, const DecimalSettings& settings,
                           const SingleProblems& problems, const std::string& siteText) {
  const StackedLayout stacked =
      stackedLayout(operandPictureOf(settings.decimalPlaces), decimalTexts(operation).operatorText);
  const AnswerLayout answers = answerLayout(sumPictureOf(settings.decimalPlaces));

  SheetPlan plan = basePlan(operation, settings, problems.sheetLabel, siteText);
  plan.dateLine = kAddSubtractDateLine;
  plan.worksheetStatusColumn = 2;
  plan.headingBlankLines = 3;
  plan.content = contentOfSheet(plan, operation, settings, problems, answers.answerPicture);
  useStackedRows(plan, stacked, problems.ProblemFirst, problems.ProblemSecond);
  useAnswerRows(plan, answers, problems.ProblemAnswer);
  printSheet(session, plan);
}

void printMultiplyDivideSheet(Session& session, Operation operation,
                              const DecimalSettings& settings, const DoubleProblems& problems,
                              const std::string& siteText) {
  const std::string operandPicture = operandPictureOf(settings.decimalPlaces);
  const StackedLayout stacked = stackedLayout(operandPicture, decimalTexts(operation).operatorText);
  const AnswerLayout answers = answerLayout(productPictureOf(settings.decimalPlaces));

  SheetPlan plan = basePlan(operation, settings, problems.sheetLabel, siteText);
  plan.dateLine = kMultiplyDivideDateLine;
  plan.headingBlankLines = 5;
  plan.keySheetText = "SHEET #";
  plan.content = contentOfSheet(plan, operation, settings, problems, answers.answerPicture);
  if (operation == Operation::Divide) {
    // The key comes back to pica pitch before its heading, and once more after it.
    plan.picaKeyHeading = true;
    plan.picaPauseAfterKey = true;
    useLongDivisionRows(plan, operandPicture, problems.ProblemFirst, problems.ProblemSecond);
  } else {
    useStackedRows(plan, stacked, problems.ProblemFirst, problems.ProblemSecond);
  }
  useAnswerRows(plan, answers, problems.ProblemAnswer);
  printSheet(session, plan);
}

}  // namespace tabulon
