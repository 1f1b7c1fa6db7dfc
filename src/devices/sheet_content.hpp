#pragma once
// What a sheet holds, apart from how the dot-matrix printer lays it out: its texts and,
// for each problem, its layout, operands, operator and answer. The numbers are texts as
// the family prints them on its key ("6,360", "-45", "3.25", a fraction's numerator and
// denominator in lowest terms), so every page made from this content agrees with the
// printed key on every value. Front ends that typeset a sheet their own way read this.
//
// Invariants: problems are in the order they are numbered on the sheet (problem 1 first);
// a fraction's denominator is never empty and never "0"; a remainder is set only for long
// division of whole numbers and integers, and is then never negative.

#include <string>
#include <vector>

namespace tabulon {

enum class ProblemLayout { Stacked, LongDivision, Fraction };

enum class ProblemOperator { Plus, Minus, Times, Divide };

// A number as the key prints it, without the printer's padding: "1,234", "-9,459", "0.75";
// a fraction's numerator in `text` and its denominator in `denominator` ("3" over "4").
struct Quantity {
  std::string text;
  std::string denominator;  // fractions only
  bool operator==(const Quantity&) const = default;
};

struct ProblemContent {
  ProblemLayout layout = ProblemLayout::Stacked;
  ProblemOperator op = ProblemOperator::Plus;
  Quantity first;         // the top number, the dividend, or the left fraction
  Quantity second;        // the bottom number, the divisor, or the right fraction
  Quantity answer;        // the quotient for a long division
  std::string remainder;  // long division of whole numbers and integers: "3", "0"
  // Fractions drawn with problem choices: an improper answer also as a mixed number, its
  // whole part and what is left ("1" and 5 over 12 for 17 over 12; "2" and nothing for 2
  // over 1). Empty for a proper answer and on every other sheet.
  std::string mixedWhole = {};
  Quantity mixedFraction = {};
  bool operator==(const ProblemContent&) const = default;
};

struct SheetContent {
  std::string siteText;      // the school's line, as on the printed worksheet, in UTF-8
  std::string title;         // in plain words: "Multiplication of whole numbers"
  std::string sheetNumber;   // "417"
  std::string settings;      // "2 and 1 digits, 12 problems"
  bool exactDigits = false;  // every operand has exactly the digits the settings name
  std::vector<ProblemContent> problems;
  bool operator==(const SheetContent&) const = default;
};

}  // namespace tabulon
