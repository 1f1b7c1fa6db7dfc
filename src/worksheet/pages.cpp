/*
 * Prints the heading blocks of worksheet and answer-key pages, both through one heading-line
 * helper, and the small printer commands the families share, each as plain text sent to the
 * printer.
 */
#include "worksheet/pages.hpp"

#include <cstdint>

namespace tabulon {
namespace {

void printHeadingLine(Printer& printer, const std::string& title, const std::string& sheetLabel,
                      int pageNumber) {
  printer.printText(title, PrintEnding::NextZone);
  printer.printText("SHEET # ", PrintEnding::Continue);
  printer.printText(sheetLabel, PrintEnding::Continue);
  printer.printText(" -", PrintEnding::Continue);
  // The page number is narrowed to 16 bits for printNumber, and its line end closes the heading
  // line.
  printer.printNumber(static_cast<std::int16_t>(pageNumber), PrintEnding::LineEnd);
}

}  // namespace

void printSheetHeader(Printer& printer, const std::string& worksheetTitle,
                      const std::string& dateLine, const std::string& sheetLabel, int pageNumber) {
  printHeadingLine(printer, worksheetTitle, sheetLabel, pageNumber);
  printer.printText("");
  printer.printText(dateLine);
  // Five blank lines follow the date line, where the key header leaves only two after its heading.
  printBlankLines(printer, 5);
}

void printKeyHeader(Printer& printer, const std::string& keyTitle, const std::string& sheetLabel,
                    int pageNumber) {
  printHeadingLine(printer, keyTitle, sheetLabel, pageNumber);
  printBlankLines(printer, 2);
}

void formFeed(Printer& printer) {
  printer.printText("\f");
}

void selectElitePitch(Printer& printer) {
  printer.printText("\x1bM");
}

void selectPicaPitch(Printer& printer) {
  printer.printText("\x1bP");
}

void printBlankLines(Printer& printer, int n) {
  for (int i = 0; i < n; ++i) printer.printText("");
}

int centredColumn(std::size_t length) {
  // Half the length is taken by integer division: a 79-character text starts at column 40 - 39 =
  // 1, and a 10-character one at 35.
  return 40 - static_cast<int>(length / 2);
}

}  // namespace tabulon
