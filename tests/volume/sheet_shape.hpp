#pragma once
// What a sheet was asked for, as far as reading it back needs: the family and operation
// pick the layout, the digit counts and places give the field widths, the count says how
// many problems and answers the paper must hold. Kept apart from the program's own types
// so that the checker reads paper, not the program.

#include <string>

namespace tabulon::volume {

enum class Family { Whole, Integer, Decimal, Fraction };
enum class Op { Add = 1, Subtract = 2, Multiply = 3, Divide = 4 };

struct SheetShape {
  Family family = Family::Whole;
  Op op = Op::Add;
  int count = 12;
  int firstDigits = 2;  // whole numbers, integers, decimals
  int places = 2;       // decimals
};

// "whole multiply, 4 and 4 digits, 99 problems", for messages.
std::string describe(const SheetShape& shape);

}  // namespace tabulon::volume
