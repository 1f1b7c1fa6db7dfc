/*
 * Maps a sheet shape to the field widths and decimals the line readers expect, returned in
 * LayoutWidths order: operand width, answer width, operand decimals, answer decimals.
 */
#include "layout_widths.hpp"

namespace tabulon::volume {

LayoutWidths layoutWidths(const SheetShape& shape) {
  const int digits = shape.firstDigits;
  switch (shape.family) {
    case Family::Whole:
      // Two-digit whole numbers get 3 and 6; otherwise operands are 5 wide and answers 9 wide at 3
      // digits or 11 wide beyond.
      return {digits == 2 ? 3 : 5, digits == 2 ? 6 : digits == 3 ? 9 : 11, 0, 0};
    case Family::Integer:
      return {digits <= 2 ? 3 : digits == 3 ? 5 : 6, shape.op == Op::Multiply ? 11 : 7, 0, 0};
    case Family::Decimal: {
      const int operand = 6 + shape.places;
      if (shape.op == Op::Add || shape.op == Op::Subtract) {
        return {operand, operand + 2, shape.places, shape.places};
      }
      // Products and quotients keep twice the operand places, so 2 places gives answers 14 wide
      // with 4 decimals.
      const int answer = shape.places == 1 ? 12 : shape.places == 2 ? 14 : 17;
      return {operand, answer, shape.places, 2 * shape.places};
    }
    case Family::Fraction:
      return {5, 5, 0, 0};
  }
  // Only a Family value outside the four cases gets here, and it gets all-zero widths.
  return {};
}

}  // namespace tabulon::volume
