/*
 * Checks a printed sheet by cutting its bytes into paper lines and reading them into a ReadSheet.
 * What was read is then compared with itself and with the shape. Faults from cutting open the
 * list; reading faults follow, then the label, title, count and answer checks, all in the same
 * list. The sheet number comes from the first worksheet label, and every label on both parts is
 * held against it.
 */
#include "sheet_checker.hpp"

#include "answer_rules.hpp"
#include "paper_lines.hpp"
#include "read_sheet.hpp"

namespace tabulon::volume {
namespace {

// An empty list gets one fault. Each label must carry the given number, and the label at index i
// must be page i + 1, so the third label must say page 3.
void checkLabels(const std::vector<SheetLabel>& labels, const char* part, const std::string& number,
                 Faults& faults) {
  if (labels.empty()) faults.push_back(std::string(part) + ": no sheet label");
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const SheetLabel& label = labels[i];
    const std::string where = std::string(part) + " line " + std::to_string(label.line) + ": ";
    if (label.number != number) {
      faults.push_back(where + "sheet " + label.number + ", not " + number);
    }
    if (label.page != static_cast<int>(i) + 1) {
      faults.push_back(where + "page " + std::to_string(label.page) + ", not " +
                       std::to_string(i + 1));
    }
  }
}

// "MATH WORKSHEET - WHOLE NUMBER ADDITION" and "ANSWER KEY - WHOLE NUMBER ADDITION".
void checkTitles(const ReadSheet& sheet, Faults& faults) {
  const std::string worksheet = "MATH WORKSHEET";
  const std::string key = "ANSWER KEY";
  // The texts after the two fixed prefixes must be equal, and the key's text must go on past its
  // prefix, so a bare "ANSWER KEY" fails even against a bare "MATH WORKSHEET".
  if (sheet.worksheetTitle.substr(worksheet.size()) != sheet.keyTitle.substr(key.size()) ||
      sheet.keyTitle.size() <= key.size()) {
    faults.push_back("titles \"" + sheet.worksheetTitle + "\" and \"" + sheet.keyTitle +
                     "\" do not match");
  }
}

void checkCount(std::size_t found, const char* what, int count, Faults& faults) {
  if (static_cast<int>(found) != count) {
    faults.push_back(std::to_string(found) + " " + what + ", asked for " + std::to_string(count));
  }
}

}  // namespace

SheetCheck checkSheet(std::string_view bytes, const SheetShape& shape) {
  SheetCheck check;
  const PaperLines paper = cutPaperLines(bytes);
  Faults& faults = check.faults;
  faults = paper.faults;
  const ReadSheet sheet = readSheet(paper.lines, shape, faults);
  // Without a worksheet label sheetNumber stays empty, and every key label is then reported as
  // another sheet.
  if (!sheet.worksheetLabels.empty()) check.sheetNumber = sheet.worksheetLabels.front().number;
  checkLabels(sheet.worksheetLabels, "worksheet", check.sheetNumber, faults);
  checkLabels(sheet.keyLabels, "answer key", check.sheetNumber, faults);
  // Titles are compared only when both were read.
  if (!sheet.worksheetTitle.empty() && !sheet.keyTitle.empty()) checkTitles(sheet, faults);
  // Counts are checked only when every line was read by its layout. readRows stops at the first
  // broken row, so a short count there follows from a fault already in the list.
  if (sheet.readWhole) {
    checkCount(sheet.problems.size(), "problems", shape.count, faults);
    checkCount(sheet.answers.size(), "answers", shape.count, faults);
  }
  // Rows are read in order and their labels checked, so problem k and answer k sit at
  // index k - 1 as far as both parts were read.
  const std::size_t both = std::min(sheet.problems.size(), sheet.answers.size());
  for (std::size_t i = 0; i < both; ++i) {
    // answersChecked counts the pairs handed to checkAnswer, so a good sheet of 12 problems ends
    // with 12.
    checkAnswer(sheet.problems[i], sheet.answers[i], shape, faults);
    ++check.answersChecked;
  }
  return check;
}

}  // namespace tabulon::volume
