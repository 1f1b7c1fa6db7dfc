/*
 * Prints a whole-number worksheet and then its answer key on the Printer, with status lines on the
 * Console before each. printWorksheetAndKey builds the SheetTexts and Pictures once and prints a
 * first heading. It then walks the problems three at a time, handing each row to the stacked or
 * division row printer and then to a page-ending check. The page number is a counter passed by
 * reference through those checks and reset to 1 for the key. Division selects elite pitch after
 * the worksheet's first heading, and pica is selected again only at the very end, so a division
 * key is printed in elite pitch too.
 */
#include "families/whole/printing.hpp"

#include <cmath>

#include "devices/colours.hpp"
#include "devices/number_text.hpp"
#include "worksheet/pages.hpp"
#include "worksheet/screens.hpp"

namespace tabulon {
namespace {

// Headings for both documents, built once per run: both titles carry the operation's heading
// suffix, and siteText appears only on the worksheet's first page.
struct SheetTexts {
  std::string worksheetTitle;
  std::string keyTitle;
  std::string siteText;
};

std::string problemNumber(int i) {
  return bareNumberText(static_cast<std::int16_t>(i)) + ".";
}

// The "SHEET # <label> -<page>" line shared by both first headings; the text pieces continue on
// one line and the page number comes last.
void printPlainHeadingTail(Printer& printer, const std::string& sheetLabel, int pageNumber) {
  printer.printText("SHEET # ", PrintEnding::Continue);
  printer.printText(sheetLabel, PrintEnding::Continue);
  printer.printText(" -", PrintEnding::Continue);
  printer.printNumber(static_cast<std::int16_t>(pageNumber));
}

void printCentredLine(Printer& printer, const std::string& text) {
  printer.tabTo(centredColumn(text.size()));
  printer.printText(text);
}

void printFirstWorksheetHeading(Printer& printer, const SheetTexts& texts,
                                const std::string& sheetLabel) {
  printer.printText("");
  printCentredLine(printer, texts.siteText);
  printCentredLine(printer, texts.worksheetTitle);
  printer.printText("");
  printer.printText(kWholeDateLine);
  printer.printText("");
  printPlainHeadingTail(printer, sheetLabel, 1);
  printBlankLines(printer, 5);
}

void printFirstKeyHeading(Printer& printer, const SheetTexts& texts,
                          const std::string& sheetLabel) {
  printer.printText("");
  printCentredLine(printer, texts.keyTitle);
  printer.printText("");
  printPlainHeadingTail(printer, sheetLabel, 1);
  printer.printText("");
}

// After the row that ends with problem i + 2: a full page ends with a form feed, and a
// continuation heading when another row follows. Returns whether the page just ended.
bool endWorksheetRow(Printer& printer, const SheetTexts& texts, const ProblemSet& problems, int i,
                     int& pageNumber) {
  // i is the row's first problem, so the row ends with problem i + 2. Pages end after problems 12,
  // 24, 36 and so on, every fourth row: i = 10 ends page 1.
  if ((i + 2) % 12 != 0) return false;
  formFeed(printer);
  ++pageNumber;
  // A continuation heading only when i < count − 3. With 24 problems, i = 10 gives 10 < 21 and a
  // heading, while i = 22 ends the last page without one.
  if (i < problems.count - 3) {
    printSheetHeader(printer, texts.worksheetTitle, kWholeDateLine, problems.sheetLabel,
                     pageNumber);
  }
  return true;
}

void endKeyRow(Printer& printer, const SheetTexts& texts, const ProblemSet& problems, int i,
               int& pageNumber) {
  // The key holds 16 rows of three, 48 answers, to a page. Unlike the worksheet, it prints the
  // next heading whenever a page ends.
  if ((i + 2) % 48 != 0) return;
  formFeed(printer);
  ++pageNumber;
  printKeyHeader(printer, texts.keyTitle, problems.sheetLabel, pageNumber);
}

void printStackedRow(Printer& printer, const FamilyRules& rules, const ProblemSet& problems,
                     const Pictures& pictures, int i) {
  // OperationCode runs 1 to 4 in the operations' order, so the table is read at code − 1.
  const std::string& operatorText = rules.operations[problems.OperationCode - 1].operatorText;
  // The rule starts at the problem-number column, so its leading blanks move it under the fields.
  // It is two characters wider than the operand picture: 5 blanks and "#,###" give 5 blanks and 7
  // underscores.
  const std::string underlineText = std::string(rules.underlineLeadingBlanks, ' ') +
                                    std::string(pictures.operandPicture.size() + 2, '_');
  constexpr std::array<int, 3> kNumberColumns = {1, 29, 57};
  constexpr std::array<int, 3> kFieldColumns = {7, 35, 63};
  for (int p = 0; p < 3; ++p) {
    printer.tabTo(kNumberColumns[p]);
    printer.printText(problemNumber(i + p), PrintEnding::Continue);
    printer.tabTo(kFieldColumns[p]);
    printer.printPicture(pictures.operandPicture, problems.ProblemFirst[i + p],
                         PrintEnding::Continue);
  }
  printer.printText("");
  for (int p = 0; p < 3; ++p) {
    // The operator stands operatorGap columns left of the field, so both operands keep the same
    // columns.
    printer.tabTo(kFieldColumns[p] - rules.operatorGap);
    printer.printText(operatorText, PrintEnding::Continue);
    printer.tabTo(kFieldColumns[p]);
    printer.printPicture(pictures.operandPicture, problems.ProblemSecond[i + p],
                         PrintEnding::Continue);
  }
  printer.printText("");
  for (int p = 0; p < 3; ++p) {
    printer.tabTo(kNumberColumns[p]);
    printer.printText(underlineText, PrintEnding::Continue);
  }
  printer.printText("");
  printBlankLines(printer, 8);
}

void printDivisionRow(Printer& printer, const FamilyRules& rules, const ProblemSet& problems,
                      const Pictures& pictures, int i) {
  const int w = static_cast<int>(pictures.operandPicture.size());
  const std::string divisionBar(w + 1, '_');
  const std::string& bracket = rules.operations[3].operatorText;
  for (int p = 0; p < 3; ++p) {
    printer.tabTo(2 + 28 * p);
    printer.printText(problemNumber(i + p), PrintEnding::Continue);
    printer.tabTo(15 + 28 * p);
    printer.printText(divisionBar, PrintEnding::Continue);
  }
  printer.printText("");
  for (int p = 0; p < 3; ++p) {
    // Starting at 14 − w, the divisor's w characters end at column 13, a blank takes 14 and the
    // bracket 15, where the bar starts. Example: w = 5 puts the divisor at 9 to 13, the dividend
    // at 16 to 20 and the bar over 15 to 20.
    printer.tabTo(14 - w + 28 * p);
    printer.printPicture(pictures.operandPicture, problems.ProblemSecond[i + p],
                         PrintEnding::Continue);
    printer.printText(" ", PrintEnding::Continue);
    printer.printText(bracket, PrintEnding::Continue);
    printer.printPicture(pictures.operandPicture, problems.ProblemFirst[i + p],
                         PrintEnding::Continue);
  }
  printer.printText("");
  printBlankLines(printer, 10);
}

void printStackedKeyRow(Printer& printer, const FamilyRules& rules, const ProblemSet& problems,
                        const Pictures& pictures, int i) {
  for (int p = 0; p < 3; ++p) {
    printer.tabTo(rules.keyColumns.number[p]);
    printer.printText(problemNumber(i + p), PrintEnding::Continue);
    printer.tabTo(rules.keyColumns.value[p]);
    printer.printPicture(pictures.answerPicture, problems.ProblemAnswer[i + p],
                         PrintEnding::Continue);
  }
  printer.printText("");
  printBlankLines(printer, 2);
}

void showPrintingStatus(Console& console, int foreground, int background, const std::string& text) {
  // Status lines go to screen row 23, column 1, and bright colours are set again afterwards.
  console.moveCursor(23, 1, false);
  console.setColours(foreground, background, 1);
  showStatusLine(console, 5, text);
  useBrightColours(console);
}

}  // namespace

int worksheetPauseSeconds(float problemCount) {
  // 0.8f widened to double is a little above 0.8, and floor drops the fraction: 5 problems give
  // 4.00000006, so 4 seconds, and 12 give 9.
  return static_cast<int>(std::floor(static_cast<double>(problemCount) * double{0.8f}));
}

int keyPauseSeconds(float problemCount) {
  // Dividing by a constant a little above 2.4 lands just below exact multiples: 24 problems give
  // 9.9999996, so 9 seconds, not 10.
  return static_cast<int>(std::floor(static_cast<double>(problemCount) / double{2.4f}));
}

void printWorksheetAndKey(Session& session, const FamilyRules& rules, const ProblemSet& problems,
                          const std::string& siteText) {
  Console& console = session.console;
  Printer& printer = session.printer;
  const Pictures pictures = rules.pictures(problems.firstDigits, problems.OperationCode);
  const std::string& suffix = rules.operations[problems.OperationCode - 1].headingSuffix;
  const SheetTexts texts{"MATH WORKSHEET" + suffix, "ANSWER KEY" + suffix, siteText};
  const bool division = problems.OperationCode == 4;

  showPrintingStatus(console, 30, 5, "Printing out worksheet...");
  printFirstWorksheetHeading(printer, texts, problems.sheetLabel);
  // Elite pitch is chosen only after the first heading, so the heading is printed before the
  // switch.
  if (division) selectElitePitch(printer);

  int pageNumber = 1;
  bool pageJustEnded = false;
  for (int i = 1; i <= problems.count; i += 3) {
    if (division) {
      printDivisionRow(printer, rules, problems, pictures, i);
    } else {
      printStackedRow(printer, rules, problems, pictures, i);
    }
    pageJustEnded = endWorksheetRow(printer, texts, problems, i, pageNumber);
  }
  // When the last row filled its page, endWorksheetRow has already sent the form feed; a second
  // one would feed out an empty sheet.
  if (!pageJustEnded) formFeed(printer);

  session.keyboard.pauseSeconds(worksheetPauseSeconds(problems.problemCount));
  showPrintingStatus(console, 31, 2, "Printing out answer key...");
  printFirstKeyHeading(printer, texts, problems.sheetLabel);
  pageNumber = 1;
  for (int i = 1; i <= problems.count; i += 3) {
    if (division) {
      // Division key rows come from the family's own row printer, which also prints each
      // remainder.
      rules.printDivisionKeyRow(printer, problems, pictures, i);
    } else {
      printStackedKeyRow(printer, rules, problems, pictures, i);
    }
    endKeyRow(printer, texts, problems, i, pageNumber);
  }

  session.keyboard.pauseSeconds(keyPauseSeconds(problems.problemCount));
  console.moveCursor(23, 1, false);
  useBannerColours(console);
  showStatusLine(console, 26, "RETURNING TO MAIN MENU...");
  useBrightColours(console);
  // Pica is selected before the final form feed, which ends the key's last page.
  selectPicaPitch(printer);
  formFeed(printer);
}

}  // namespace tabulon
