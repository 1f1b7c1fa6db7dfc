#pragma once
// Printing one sheet, the same for every family: the status line, the first worksheet
// heading, the rows with the page rule, a pause, the answer key with its heading and page
// rule, another pause, "RETURNING TO MAIN MENU...", and the printer left in pica pitch.
// A family says how its paper differs in a SheetPlan and prints its own rows.
//
// Page rule: a worksheet page ends with a form feed after the row that holds its last
// problem (12, 24, ... for most families); a continuation heading follows only when
// another row does, and the worksheet always ends with exactly one form feed. A key page
// ends after its 48th answer (or 30th) with a form feed and a continuation heading, even
// when no row follows.

#include <functional>
#include <memory>
#include <string>

#include "devices/printer.hpp"
#include "worksheet/layout.hpp"
#include "worksheet/problem_count.hpp"
#include "worksheet/problem_rows.hpp"
#include "worksheet/session.hpp"

namespace tabulon {

struct SheetPlan {
  std::string siteText;
  std::string worksheetTitle;  // "MATH WORKSHEET" and the heading suffix
  std::string keyTitle;        // "ANSWER KEY" and the heading suffix
  std::string dateLine;
  std::string sheetLabel;  // " 417": the sheet number with its sign place
  ProblemCount count;
  std::string settings;  // what the sheet was made with, for the print job
  // What the sheet holds, handed to the print job for ports that typeset it themselves.
  std::shared_ptr<const SheetContent> content;

  int worksheetStatusColumn = 1;  // where "Printing out worksheet..." starts on row 23
  int headingBlankLines = 5;      // empty lines after the first worksheet heading
  bool eliteWorksheet = false;    // the worksheet rows at elite pitch
  int problemsPerPage = kProblemsPerPage;
  int answersPerKeyPage = kAnswersPerKeyPage;
  std::string keySheetText = "SHEET # ";  // before the sheet label in the key heading
  bool picaKeyHeading = false;            // pica pitch before the key heading...
  bool eliteKey = false;                  // ...and elite again after it
  bool picaPauseAfterKey = false;         // pica pitch and a second pause after the key
  bool formFeedBeforePica = false;        // the ending order of the last two commands

  // Prints the three problems of the row from problem i, and the empty lines after them.
  std::function<void(Printer&, int i)> printWorksheetRow;
  std::function<void(Printer&, int i)> printKeyRow;
};

// The plan's texts and counts, every other setting as most families have it.
SheetPlan sheetPlanOf(const std::string& siteText, const std::string& headingSuffix,
                      const std::string& dateLine, const std::string& sheetLabel,
                      ProblemCount count, const std::string& settings);

// Rows of stacked problems on the worksheet, or of long divisions; and a key of one
// answer field a problem. The columns must live as long as the plan.
void useStackedRows(SheetPlan& plan, const StackedLayout& layout, ValueColumn first,
                    ValueColumn second);
void useLongDivisionRows(SheetPlan& plan, const std::string& operandPicture, ValueColumn dividends,
                         ValueColumn divisors);
void useAnswerRows(SheetPlan& plan, const AnswerLayout& layout, ValueColumn answers);

// Prints the worksheet and its answer key as one print job, with the status lines and
// pauses between them.
void printSheet(Session& session, const SheetPlan& plan);

// Pause lengths: whole seconds of count x 0.8 and count / 2.4, with the factors as the
// single-precision constants they always were (just above 0.8 and 2.4, so twelve
// problems give 4 seconds after the key, not 5).
int worksheetPauseSeconds(float problemCount);
int keyPauseSeconds(float problemCount);

// "MATH WORKSHEET - ..." and "ANSWER KEY - ..." for a heading suffix.
std::string worksheetTitleOf(const std::string& headingSuffix);
std::string keyTitleOf(const std::string& headingSuffix);

}  // namespace tabulon
