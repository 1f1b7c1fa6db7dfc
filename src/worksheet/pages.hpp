#pragma once
// The page procedures every family prints with. The heading line of a continuation page is
// the title, a zone move, "SHEET # ", the sheet label, " -" and the page number:
//   "MATH WORKSHEET - WHOLE NUMBER ADDITION    SHEET #  417 - 2 "
// A pitch command and a form feed each cost one paper line.

#include <string>

#include "devices/printer.hpp"

namespace tabulon {

// dateLine is 80 characters for whole numbers and integers: the printer ends that line by
// itself, and the line end after it makes one more empty line.
void printSheetHeader(Printer& printer, const std::string& worksheetTitle,
                      const std::string& dateLine, const std::string& sheetLabel, int pageNumber);
void printKeyHeader(Printer& printer, const std::string& keyTitle, const std::string& sheetLabel,
                    int pageNumber);
void formFeed(Printer& printer);
void selectElitePitch(Printer& printer);
void selectPicaPitch(Printer& printer);
void printBlankLines(Printer& printer, int n);

// Column at which a text of this length starts when centred on 80 columns.
int centredColumn(std::size_t length);

}  // namespace tabulon
