#pragma once
// Field widths and decimals of each layout, from the pictures the families print with:
//   whole numbers, 3 digits: operands "####," (5 wide), answers "#,###,###" (9 wide);
//   decimals, 2 places, multiplication: operands "####,.##" (8), answers 14 wide with 4
//   decimals; fractions: every numerator and denominator "####," (5).

#include "sheet_shape.hpp"

namespace tabulon::volume {

struct LayoutWidths {
  int operand = 0;
  int answer = 0;
  int operandDecimals = 0;
  int answerDecimals = 0;
};

LayoutWidths layoutWidths(const SheetShape& shape);

}  // namespace tabulon::volume
