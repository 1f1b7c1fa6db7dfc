/*
 * Lays out a fraction sheet for the printer and for the structured content that goes with it.
 * FractionRows holds the sheet by reference, with the operator and bar texts worked out once. Each
 * of its two row printers takes the first problem i of a row and prints problems i, i+1 and i+2 as
 * a numerator line, a bar line and a denominator line. printFractionSheet fills a SheetPlan with
 * the subtitle, page sizes, content and these row printers, and printSheet drives them, so the
 * rows object must live until printSheet returns.
 */
#include "families/fraction/fraction_printing.hpp"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "devices/number_text.hpp"
#include "worksheet/pages.hpp"
#include "worksheet/problem_rows.hpp"
#include "worksheet/sheet_content_of.hpp"
#include "worksheet/sheet_run.hpp"

namespace tabulon {
namespace {

constexpr char kFieldPicture[] = "####,";
// Fifteen problems make five rows of three.
constexpr int kFractionsPerPage = 15;
constexpr int kFractionAnswersPerKeyPage = 30;

// Where each of the three problems of a row starts, and its second fraction's field.
constexpr std::array<int, 3> kProblemColumns = {1, 29, 59};
constexpr std::array<int, 3> kSecondFieldColumns = {13, 41, 71};
// On the denominators line the second and third problems start a column earlier.
constexpr std::array<int, 2> kLaterDenominatorColumns = {28, 58};
constexpr std::array<int, 3> kAnswerColumns = {1, 30, 61};

std::string fractionBarFor(float maxDenominator) {
  return std::string(numberString(maxDenominator).size() + 2, '-');
}

// Blanks as wide as the problem's number with its sign place, plus one: 3 below 10, 4 from
// 10 on.
std::string labelBlankOf(int problem) {
  return std::string(numberString(static_cast<std::int16_t>(problem)).size() + 1, ' ');
}

// Blanks after a problem's number: two below 10, one from 10 on, so that the fields of
// one- and two-digit problems line up.
std::string numberPadOf(int problem) {
  return problem < 10 ? "  " : " ";
}

void printField(Printer& printer, std::int16_t value) {
  // Continue keeps the field on the current line, so the row's later pieces follow it.
  printer.printPicture(kFieldPicture, value, PrintEnding::Continue);
}

// Prints the pieces one after another, each under the printer's fit rule.
void printPieces(Printer& printer, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) printer.printText(piece, PrintEnding::Continue);
}

// The rows of one sheet.
struct FractionRows {
  // The operator and the two bars are the same for every row, so they are built once here.
  explicit FractionRows(const FractionSheet& sheetRef)
      : sheet(sheetRef),
        operatorText(forOperation(fractionOperations(), sheet.OperationCode).operatorText),
        fractionBar(fractionBarFor(sheet.maxDenominator)),
        keyBar(fractionBar + "-") {}

  // i is the first problem of the row, so problems i + 1 and i + 2 must also be drawn problems.
  void printWorksheetRow(Printer& printer, int i) {
    for (int p = 0; p < 3; ++p) {
      const int k = i + p;
      printer.tabTo(kProblemColumns[p]);
      // The label and pad put the numerator field at column 5: for problem 1, "1." and two blanks
      // fill columns 1 to 4, and for problem 10, "10." and one blank end at the same column.
      printPieces(printer, {problemLabel(k), numberPadOf(k)});
      printField(printer, sheet.FirstNumerator[k]);
      printer.tabTo(kSecondFieldColumns[p]);
      printField(printer, sheet.SecondNumerator[k]);
    }
    printer.printText("");
    for (int p = 0; p < 3; ++p) {
      const int k = i + p;
      printer.tabTo(kProblemColumns[p]);
      // Blanks as wide as the label and pad keep the bars at the same column for one- and
      // two-digit problems.
      printPieces(printer,
                  {labelBlankOf(k), numberPadOf(k), fractionBar, operatorText, fractionBar});
    }
    printer.printText("");
    auto printDenominators = [&](int p) {
      printField(printer, sheet.FirstDenominator[i + p]);
      printer.tabTo(kSecondFieldColumns[p]);
      printField(printer, sheet.SecondDenominator[i + p]);
    };
    // Problem i reaches its field through its label blanks alone: from column 2 below 10,
    // from column 1 on, where they are one blank longer.
    printer.tabTo(i < 10 ? 2 : 1);
    printPieces(printer, {labelBlankOf(i)});
    printDenominators(0);
    for (int p = 1; p < 3; ++p) {
      // The later problems' label blanks are one wider than labels such as "2.", so starting a
      // column earlier, at 28 and 58, puts their denominator fields at 33 and 63, under the
      // numerators.
      printer.tabTo(kLaterDenominatorColumns[p - 1]);
      printPieces(printer, {labelBlankOf(i + p), numberPadOf(i + p)});
      printDenominators(p);
    }
    printer.printText("");
    // Each worksheet row ends with seven blank lines, against two after a key row.
    printBlankLines(printer, 7);
  }

  void printKeyRow(Printer& printer, int i) {
    for (int p = 0; p < 3; ++p) {
      const int k = i + p;
      printer.tabTo(kAnswerColumns[p]);
      // For problem 1, "1. " and two pad blanks fill columns 1 to 5, so the answer starts at
      // column 6; for problem 10, "10. " and one blank end at the same column.
      printPieces(printer, {bareNumberText(static_cast<std::int16_t>(k)), ". ", numberPadOf(k)});
      printField(printer, sheet.AnswerNumerator[k]);
    }
    printer.printText("");
    for (int p = 0; p < 3; ++p) {
      printer.tabTo(kAnswerColumns[p]);
      // For problem 1, three label blanks and two pad blanks also start the key bar at column 6,
      // level with the answer field.
      printPieces(printer, {labelBlankOf(i + p), numberPadOf(i + p), keyBar});
    }
    printer.printText("");
    for (int p = 0; p < 3; ++p) {
      printer.tabTo(kAnswerColumns[p]);
      printPieces(printer, {labelBlankOf(i + p), numberPadOf(i + p)});
      printField(printer, sheet.AnswerDenominator[i + p]);
    }
    printer.printText("");
    printBlankLines(printer, 2);
  }

  // Held by reference, so the sheet must outlive this object.
  const FractionSheet& sheet;
  std::string operatorText;
  std::string fractionBar;  // the worksheet's
  std::string keyBar;       // the key's, one dash longer
};

// A fraction through the field picture, as the worksheet and the key print it.
Quantity fractionOf(std::int16_t numerator, std::int16_t denominator) {
  return {pictureText(kFieldPicture, numerator), pictureText(kFieldPicture, denominator)};
}

std::shared_ptr<const SheetContent> contentOfSheet(const FractionSheet& sheet,
                                                   const SheetPlan& plan) {
  auto content = contentOf(
      plan, plainTitleOf(operationsOf(sheet.ProblemOperation, sheet.OperationCode), "fractions"));
  for (int k = 1; k <= sheet.count.drawn(); ++k) {
    ProblemContent problem;
    problem.layout = ProblemLayout::Fraction;
    // On a mixed sheet each problem takes its own operation; otherwise every problem takes the
    // sheet's one.
    problem.op = problemOperatorOf(sheet.ProblemOperation.empty() ? sheet.OperationCode
                                                                  : sheet.ProblemOperation[k]);
    problem.first = fractionOf(sheet.FirstNumerator[k], sheet.FirstDenominator[k]);
    problem.second = fractionOf(sheet.SecondNumerator[k], sheet.SecondDenominator[k]);
    problem.answer = fractionOf(sheet.AnswerNumerator[k], sheet.AnswerDenominator[k]);
    const std::int16_t numerator = sheet.AnswerNumerator[k];
    const std::int16_t denominator = sheet.AnswerDenominator[k];
    // Only whole or improper answers get a mixed form, and only when mixedAnswers is set. 30 over
    // 7 gives whole 4 and fraction 2 over 7; 2 over 1 gives whole 2 with no fraction; 0 over 1
    // gets no mixed form because 0 is below 1. The plain answer is filled in either way.
    if (sheet.mixedAnswers && numerator >= denominator) {
      problem.mixedWhole =
          pictureText(kFieldPicture, static_cast<std::int16_t>(numerator / denominator));
      if (numerator % denominator != 0) {
        problem.mixedFraction =
            fractionOf(static_cast<std::int16_t>(numerator % denominator), denominator);
      }
    }
    content->problems.push_back(std::move(problem));
  }
  return content;
}

}  // namespace

void printFractionSheet(Session& session, const FractionSheet& sheet, const std::string& siteText) {
  const OperationTexts& texts = forOperation(fractionOperations(), sheet.OperationCode);
  FractionRows rows(sheet);

  SheetPlan plan =
      sheetPlanOf(siteText, texts.headingSuffix, kFractionDateLine, sheet.sheetLabel, sheet.count,
                  "denominators below " + bareNumberText(sheet.maxDenominator) +
                      ", numerators below " + bareNumberText(sheet.maxNumerator) + ", " +
                      std::to_string(sheet.count.drawn()) + " problems");
  plan.content = contentOfSheet(sheet, plan);
  plan.headingBlankLines = 2;
  plan.eliteWorksheet = true;
  plan.problemsPerPage = kFractionsPerPage;
  plan.answersPerKeyPage = kFractionAnswersPerKeyPage;
  plan.picaKeyHeading = true;
  plan.eliteKey = true;
  plan.formFeedBeforePica = true;
  // Both lambdas capture the local rows by reference, so they hold good only during the printSheet
  // call below.
  plan.printWorksheetRow = [&rows](Printer& printer, int i) { rows.printWorksheetRow(printer, i); };
  plan.printKeyRow = [&rows](Printer& printer, int i) { rows.printKeyRow(printer, i); };
  printSheet(session, plan);
}

}  // namespace tabulon
