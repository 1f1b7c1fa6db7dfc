#pragma once
// What a sheet says once read back from paper: its titles and sheet labels, the problems
// of the worksheet and the answers of the key, each under its printed problem number.
//   Problem 4 of a fraction sheet, "3 over 4 + 1 over 2", is {4, {3, 4, 1, 2}}; its answer
//   is {4, {5, 4}}. A division answer holds the quotient and, for whole numbers and
//   integers, the remainder.

#include <string>
#include <vector>

#include "paper_lines.hpp"
#include "printed_number.hpp"
#include "sheet_shape.hpp"

namespace tabulon::volume {

// Operands in the order first, second (dividend, divisor); fractions as first numerator,
// first denominator, second numerator, second denominator.
struct Problem {
  int number = 0;
  std::vector<Printed> operands;
  int line = 0;
};

struct Answer {
  int number = 0;
  std::vector<Printed> values;
  int line = 0;
};

struct SheetLabel {
  std::string number;  // "417"
  int page = 0;
  int line = 0;
};

struct ReadSheet {
  std::string worksheetTitle;  // "MATH WORKSHEET - WHOLE NUMBER ADDITION"
  std::string keyTitle;
  std::vector<SheetLabel> worksheetLabels;
  std::vector<SheetLabel> keyLabels;
  std::vector<Problem> problems;
  std::vector<Answer> answers;
  int fractionBar = 0;    // dashes under a worksheet fraction; the key's are one longer
  bool readWhole = true;  // false when a line could not be read by its layout
};

using Faults = std::vector<std::string>;

// Splits the lines into worksheet and key, takes the headings aside and reads the rows of
// each part by the layout of the shape.
ReadSheet readSheet(const std::vector<PaperLine>& lines, const SheetShape& shape, Faults& faults);

// The rows of one part, headings and blank lines taken out, read by the layout.
using Body = std::vector<const PaperLine*>;
void readWorksheetRows(const Body& body, const SheetShape& shape, ReadSheet& sheet, Faults& faults);
void readKeyRows(const Body& body, const SheetShape& shape, ReadSheet& sheet, Faults& faults);

}  // namespace tabulon::volume
