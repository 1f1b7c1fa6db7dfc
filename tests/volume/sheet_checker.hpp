#pragma once
// A printed sheet checked from its bytes alone: the byte rules of the printer, one sheet
// number on every heading of worksheet and key, pages counted from 1 in each, the titles
// of the worksheet and key with the same ending, problems and answers numbered 1 to the
// count asked in layout order, and every answer worked out again from its problem.
//   checkSheet(bytes, {Family::Whole, Op::Add, 12, 2, 0}).faults is empty for a good sheet
//   and names the line and problem of each fault otherwise.

#include <string>
#include <string_view>
#include <vector>

#include "sheet_shape.hpp"

namespace tabulon::volume {

struct SheetCheck {
  std::vector<std::string> faults;
  std::string sheetNumber;  // as printed, "417"
  int answersChecked = 0;
};

SheetCheck checkSheet(std::string_view bytes, const SheetShape& shape);

}  // namespace tabulon::volume
