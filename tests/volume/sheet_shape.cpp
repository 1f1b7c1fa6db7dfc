/*
 * Builds a short text of a shape for messages: the family and operation words, the first operand's
 * digits except for fractions, the places for decimals, and the problem count.
 */
#include "sheet_shape.hpp"

namespace tabulon::volume {

std::string describe(const SheetShape& shape) {
  static constexpr const char* families[] = {"whole", "integer", "decimal", "fraction"};
  static constexpr const char* ops[] = {"add", "subtract", "multiply", "divide"};
  std::string text = std::string(families[static_cast<int>(shape.family)]) + " " +
                     ops[static_cast<int>(shape.op) - 1];
  // A whole add of 12 problems with 2 digits reads "whole add, first operand 2 digits, 12
  // problems".
  if (shape.family != Family::Fraction) {
    text += ", first operand " + std::to_string(shape.firstDigits) + " digits";
  }
  if (shape.family == Family::Decimal) text += ", " + std::to_string(shape.places) + " places";
  return text + ", " + std::to_string(shape.count) + " problems";
}

}  // namespace tabulon::volume
