/*
 * Carries out a SheetPlan for every family: sheetPlanOf fills in the texts and counts, the
 * use…Rows functions store row printers in the plan as lambdas, and printSheet drives one print
 * job from it. printSheet shows a status line, opens the job with the plan's content, prints the
 * worksheet, pauses, starts the key inside the same job, prints it, pauses again, shows the return
 * banner and leaves the printer at pica before ending the job. printWorksheetRow and printKeyRow
 * must both be set first, because the loops call them unconditionally and an empty std::function
 * throws when called.
 */
#include "worksheet/sheet_run.hpp"

#include <cmath>
#include <cstdint>
#include <memory>

#include "devices/colours.hpp"
#include "worksheet/pages.hpp"
#include "worksheet/screens.hpp"
#include "worksheet/sheet_content_of.hpp"

namespace tabulon {
namespace {

constexpr int kShortPauseSeconds = 1;

void printCentredLine(Printer& printer, const std::string& text) {
  printer.tabTo(centredColumn(text.size()));
  printer.printText(text);
}

// The page number is always 1 here; later pages get their heading from printSheetHeader or
// printKeyHeader.
void printSheetLine(Printer& printer, const std::string& sheetText, const std::string& sheetLabel) {
  printer.printText(sheetText, PrintEnding::Continue);
  printer.printText(sheetLabel, PrintEnding::Continue);
  printer.printText(" -", PrintEnding::Continue);
  printer.printNumber(std::int16_t{1});
}

// The heading is printed at the current pitch; elite pitch, when the plan asks for it, is selected
// only after it, in printWorksheet.
void printFirstWorksheetHeading(Printer& printer, const SheetPlan& plan) {
  printer.printText("");
  printCentredLine(printer, plan.siteText);
  printCentredLine(printer, plan.worksheetTitle);
  printer.printText("");
  printer.printText(plan.dateLine);
  printer.printText("");
  printSheetLine(printer, "SHEET # ", plan.sheetLabel);
  printBlankLines(printer, plan.headingBlankLines);
}

void printFirstKeyHeading(Printer& printer, const SheetPlan& plan) {
  printer.printText("");
  printCentredLine(printer, plan.keyTitle);
  printer.printText("");
  printSheetLine(printer, plan.keySheetText, plan.sheetLabel);
  printer.printText("");
}

// Bright colours are restored at the end so that later console output is not drawn in the status
// colours.
void showPrintingStatus(Console& console, int column, Ink foreground, Colour background,
                        const std::string& text) {
  console.moveCursor(kStatusRow, column, false);
  setColours(console, foreground, background, Colour::Blue);
  showStatusLine(console, 5, text);
  useBrightColours(console);
}

void printWorksheet(Printer& printer, const SheetPlan& plan) {
  printFirstWorksheetHeading(printer, plan);
  if (plan.eliteWorksheet) selectElitePitch(printer);
  int pageNumber = 1;
  bool pageJustEnded = false;
  // i is the first problem of each row, counting from 1.
  for (int i = 1; i <= plan.count.drawn(); i += kProblemsPerRow) {
    plan.printWorksheetRow(printer, i);
    // A page ends when the row's third problem, i + 2, is a multiple of the page size: with 12 a
    // page, rows start at 1, 4, 7 and 10, and the row from 10 ends at 12.
    pageJustEnded = (i + 2) % plan.problemsPerPage == 0;
    if (pageJustEnded) {
      formFeed(printer);
      ++pageNumber;
      // With 24 drawn, the row from 22 ends page two, and 25 > 24, so no heading is printed.
      const bool anotherRowFollows = i + kProblemsPerRow <= plan.count.drawn();
      if (anotherRowFollows) {
        printSheetHeader(printer, plan.worksheetTitle, plan.dateLine, plan.sheetLabel, pageNumber);
      }
    }
  }
  // pageJustEnded keeps only the last row's result, so a final form feed is added only when that
  // row did not already feed.
  if (!pageJustEnded) formFeed(printer);
}

// Unlike the worksheet, every full page gets a continuation heading, and no closing form feed is
// printed here; printSheet ends the paper.
void printKey(Printer& printer, const SheetPlan& plan) {
  if (plan.picaKeyHeading) selectPicaPitch(printer);
  printFirstKeyHeading(printer, plan);
  if (plan.eliteKey) selectElitePitch(printer);
  int pageNumber = 1;
  for (int i = 1; i <= plan.count.drawn(); i += kProblemsPerRow) {
    plan.printKeyRow(printer, i);
    if ((i + 2) % plan.answersPerKeyPage == 0) {
      formFeed(printer);
      ++pageNumber;
      printKeyHeader(printer, plan.keyTitle, plan.sheetLabel, pageNumber);
    }
  }
}

}  // namespace

// The float factor is widened to double, so its single-precision value is used: 24 problems give
// 24 × 0.800000012 = 19.2000003, which floors to 19.
int worksheetPauseSeconds(float problemCount) {
  return static_cast<int>(std::floor(static_cast<double>(problemCount) * double{0.8f}));
}

int keyPauseSeconds(float problemCount) {
  return static_cast<int>(std::floor(static_cast<double>(problemCount) / double{2.4f}));
}

std::string worksheetTitleOf(const std::string& headingSuffix) {
  return "MATH WORKSHEET" + headingSuffix;
}

std::string keyTitleOf(const std::string& headingSuffix) {
  return "ANSWER KEY" + headingSuffix;
}

// Every other field keeps its member default; content and both row printers stay empty until the
// family sets them.
SheetPlan sheetPlanOf(const std::string& siteText, const std::string& headingSuffix,
                      const std::string& dateLine, const std::string& sheetLabel,
                      ProblemCount count, const std::string& settings) {
  SheetPlan plan;
  plan.siteText = siteText;
  plan.worksheetTitle = worksheetTitleOf(headingSuffix);
  plan.keyTitle = keyTitleOf(headingSuffix);
  plan.dateLine = dateLine;
  plan.sheetLabel = sheetLabel;
  plan.count = count;
  plan.settings = settings;
  return plan;
}

// The lambda holds its own copies of the layout and of the two column values.
void useStackedRows(SheetPlan& plan, const StackedLayout& layout, ValueColumn first,
                    ValueColumn second) {
  plan.printWorksheetRow = [layout, first, second](Printer& printer, int i) {
    printStackedRow(printer, layout, first, second, i);
  };
}

void useLongDivisionRows(SheetPlan& plan, const std::string& operandPicture, ValueColumn dividends,
                         ValueColumn divisors) {
  // Any family using long-division rows gets elite worksheet pitch.
  plan.eliteWorksheet = true;
  plan.printWorksheetRow = [operandPicture, dividends, divisors](Printer& printer, int i) {
    printLongDivisionRow(printer, operandPicture, dividends, divisors, i);
  };
}

void useAnswerRows(SheetPlan& plan, const AnswerLayout& layout, ValueColumn answers) {
  plan.printKeyRow = [layout, answers](Printer& printer, int i) {
    printAnswerRow(printer, layout, answers, i);
  };
}

void printSheet(Session& session, const SheetPlan& plan) {
  Console& console = session.console;
  Printer& printer = session.printer;
  // The job receives the number without its sign place, so " 417" becomes "417".
  const std::string sheetNumber = trimmedText(plan.sheetLabel);

  showPrintingStatus(console, plan.worksheetStatusColumn, blinking(Colour::Yellow), Colour::Magenta,
                     "Printing out worksheet...");
  // The families lay out their content without the choices; the one that changes what the
  // settings say is told here, once for every family.
  std::shared_ptr<const SheetContent> content = plan.content;
  // A copy is changed instead of the plan's shared content, so other holders of it see no change;
  // when there is no content, null is passed on as it is.
  if (content && session.choices.exactDigits) {
    auto exact = std::make_shared<SheetContent>(*content);
    exact->exactDigits = true;
    content = std::move(exact);
  }
  printer.beginJob({plan.worksheetTitle, sheetNumber, plan.settings, content});
  printWorksheet(printer, plan);

  // Without a printer to wait for, each status line is shown a moment.
  const bool pauses = printer.printerPauses();
  // The pause is sized from the count as typed, while the rows run to the drawn count.
  session.keyboard.pauseSeconds(pauses ? worksheetPauseSeconds(plan.count.typed)
                                       : kShortPauseSeconds);
  showPrintingStatus(console, 1, blinking(Colour::BrightWhite), Colour::Green,
                     "Printing out answer key...");
  // The key starts inside the same job, after the worksheet's closing form feed.
  printer.beginKey();
  printKey(printer, plan);

  session.keyboard.pauseSeconds(pauses ? keyPauseSeconds(plan.count.typed) : kShortPauseSeconds);
  if (plan.picaPauseAfterKey) {
    selectPicaPitch(printer);
    // Without a printer that pauses, no second pause is made.
    if (pauses) session.keyboard.pauseSeconds(keyPauseSeconds(plan.count.typed));
  }
  console.moveCursor(kStatusRow, 1, false);
  useBannerColours(console);
  showStatusLine(console, 26, "RETURNING TO MAIN MENU...");
  useBrightColours(console);
  // Either order ends at pica with one form feed after the key, which printKey never adds itself.
  if (plan.formFeedBeforePica) {
    formFeed(printer);
    selectPicaPitch(printer);
  } else {
    selectPicaPitch(printer);
    formFeed(printer);
  }
  printer.endJob();
}

}  // namespace tabulon
