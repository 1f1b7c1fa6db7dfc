#pragma once
// Rows of three problems on paper, in the layouts several families share. Each problem's
// number is printed bare with a full stop ("7."); its values go through pictures, so they
// stand right-aligned in fields whose columns are fixed.
//
// Stacked (add, subtract, multiply), fields at columns 7, 35 and 63:
//   "1.     40                   2.     57                   3.     91"
//   "     +  9                        +  6                        +  4"
//   "     _____                       _____                       _____"
// Long division, divisor and dividend under a bar from column 15, 43 and 71:
//   " 1.          ____ ..."
//   "         7 ) 84 ..."

#include <array>
#include <string>
#include <vector>

#include "devices/number.hpp"
#include "devices/printer.hpp"

namespace tabulon {

// One value per problem, indexes 1 to the count: Singles for most families, Doubles for
// decimal multiplication and division. Printing takes the kind into account.
class ValueColumn {
 public:
  ValueColumn(const std::vector<float>& singles) : singles_(&singles) {}
  ValueColumn(const std::vector<double>& doubles) : doubles_(&doubles) {}
  Number operator[](int i) const {
    return singles_ != nullptr ? Number((*singles_)[i]) : Number((*doubles_)[i]);
  }

 private:
  const std::vector<float>* singles_ = nullptr;
  const std::vector<double>* doubles_ = nullptr;
};

// A problem number as printed before its problem: "7.".
std::string problemLabel(int problem);

struct StackedLayout {
  std::string operandPicture;
  std::string operatorText;
  int operatorGap = 1;  // the operator stands this many columns before the field
  std::string underlineText;
  std::array<int, 3> underlineColumns{};
};

// Operands, operator and answer line of problems i to i + 2, then 8 empty lines.
void printStackedRow(Printer& printer, const StackedLayout& layout, ValueColumn first,
                     ValueColumn second, int i);

// Where a key row puts each problem's number and its answer field.
struct AnswerLayout {
  std::string answerPicture;
  std::array<int, 3> numberColumns{};
  std::array<int, 3> answerColumns{};
};

// The answers of problems i to i + 2 on one line, then 2 empty lines.
void printAnswerRow(Printer& printer, const AnswerLayout& layout, ValueColumn answers, int i);

// Bars and divisor ) dividend of problems i to i + 2, then 10 empty lines. The bar has one
// underscore more than the picture is wide; the divisor ends in column 13, 41 or 69.
void printLongDivisionRow(Printer& printer, const std::string& operandPicture,
                          ValueColumn dividends, ValueColumn divisors, int i);

}  // namespace tabulon
