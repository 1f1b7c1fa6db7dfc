/*
 * Prints rows of three problems in fixed columns. Each row function tabs to a column and prints a
 * label or a value through a picture with Continue, so that the three problems share one line. An
 * empty printText then ends the line, and blank lines follow. The caller passes the first index i,
 * and the row reads i, i + 1 and i + 2 from each ValueColumn.
 */
#include "worksheet/problem_rows.hpp"

#include <cstdint>

#include "devices/number_text.hpp"
#include "worksheet/pages.hpp"

namespace tabulon {
namespace {

// Numbers and fields each lie 28 columns apart, so each problem has its own 28-column strip.
constexpr std::array<int, 3> kNumberColumns = {1, 29, 57};
constexpr std::array<int, 3> kFieldColumns = {7, 35, 63};
// Long division: each problem's columns lie 28 further right than the one before.
constexpr int kDivisionStride = 28;

}  // namespace

std::string problemLabel(int problem) {
  // Problem 7 gives "7.", with the number narrowed to 16 bits for bareNumberText.
  return bareNumberText(static_cast<std::int16_t>(problem)) + ".";
}

void printStackedRow(Printer& printer, const StackedLayout& layout, ValueColumn first,
                     ValueColumn second, int i) {
  for (int p = 0; p < 3; ++p) {
    printer.tabTo(kNumberColumns[p]);
    printer.printText(problemLabel(i + p), PrintEnding::Continue);
    printer.tabTo(kFieldColumns[p]);
    printer.printPicture(layout.operandPicture, first[i + p], PrintEnding::Continue);
  }
  // The empty text ends the line that the Continue prints began; without it the operator line
  // would run on from the operands.
  printer.printText("");
  for (int p = 0; p < 3; ++p) {
    // The operator stands operatorGap columns left of the field: with a gap of 2 and field 7, it
    // prints at column 5.
    printer.tabTo(kFieldColumns[p] - layout.operatorGap);
    printer.printText(layout.operatorText, PrintEnding::Continue);
    printer.tabTo(kFieldColumns[p]);
    printer.printPicture(layout.operandPicture, second[i + p], PrintEnding::Continue);
  }
  printer.printText("");
  for (int p = 0; p < 3; ++p) {
    printer.tabTo(layout.underlineColumns[p]);
    printer.printText(layout.underlineText, PrintEnding::Continue);
  }
  printer.printText("");
  printBlankLines(printer, 8);
}

void printAnswerRow(Printer& printer, const AnswerLayout& layout, ValueColumn answers, int i) {
  for (int p = 0; p < 3; ++p) {
    printer.tabTo(layout.numberColumns[p]);
    printer.printText(problemLabel(i + p), PrintEnding::Continue);
    printer.tabTo(layout.answerColumns[p]);
    printer.printPicture(layout.answerPicture, answers[i + p], PrintEnding::Continue);
  }
  printer.printText("");
  printBlankLines(printer, 2);
}

void printLongDivisionRow(Printer& printer, const std::string& operandPicture,
                          ValueColumn dividends, ValueColumn divisors, int i) {
  const int w = static_cast<int>(operandPicture.size());
  // A picture 4 wide gives a bar of 5 underscores, starting at column 15 plus 28 per problem.
  const std::string divisionBar(w + 1, '_');
  for (int p = 0; p < 3; ++p) {
    printer.tabTo(2 + kDivisionStride * p);
    printer.printText(problemLabel(i + p), PrintEnding::Continue);
    printer.tabTo(15 + kDivisionStride * p);
    printer.printText(divisionBar, PrintEnding::Continue);
  }
  printer.printText("");
  for (int p = 0; p < 3; ++p) {
    // With the divisor ending in column 13, the blank and the bracket fall in columns 14 and 15.
    // The dividend therefore starts at 16, under the bar that begins at 15.
    printer.tabTo(14 - w + kDivisionStride * p);
    printer.printPicture(operandPicture, divisors[i + p], PrintEnding::Continue);
    printer.printText(" ", PrintEnding::Continue);
    printer.printText(")", PrintEnding::Continue);
    printer.printPicture(operandPicture, dividends[i + p], PrintEnding::Continue);
  }
  printer.printText("");
  printBlankLines(printer, 10);
}

}  // namespace tabulon
