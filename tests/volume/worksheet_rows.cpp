// The worksheet rows of every part, three problems to a row:
//   stacked:   "1.     40 ..."  label and first operand,  "     +  9 ..."  operator and
//              second operand,  "     _____ ..."  answer line;
//   division:  " 1.           ______ ..."  label and bar,  "           14 )4,015 ..."
//              divisor and dividend;
//   fractions: "1.     20      37 ..."  label and numerators,  "     ----- + ----- ..."
//              bars and operator,  "       25      19 ..."  denominators.
#include <array>

#include "row_reading.hpp"

namespace tabulon::volume {
namespace {

const char* operatorText(Op op) {
  static constexpr std::array<const char*, 4> texts = {"+", "-", "x", ")"};
  return texts[static_cast<int>(op) - 1];
}

const char* fractionOperator(Op op) {
  static constexpr std::array<const char*, 4> texts = {" + ", " - ", " x ", " % "};
  return texts[static_cast<int>(op) - 1];
}

// Operands stand right-aligned in the columns from 7, 35 and 63; the operator stands just
// before the field (integers: one blank column between); the answer line runs from the
// operator's column to the field's end (whole numbers: one column further).
bool stackedProblems(const Body& rows, std::size_t at, int first, PartRows& part) {
  Reading operands(*rows[at], part.faults);
  Reading seconds(*rows[at + 1], part.faults);
  Reading underline(*rows[at + 2], part.faults);
  const int width = part.widths.operand;
  const int decimals = part.widths.operandDecimals;
  const Family family = part.shape.family;
  const int operatorColumn = family == Family::Integer ? 5 : 6;
  const int lineLength = family == Family::Decimal ? width + 1 : width + 2;
  std::vector<Problem> row;
  for (int k = 0; k < 3; ++k) {
    const int base = 28 * k;
    operands.label(1 + base, first + k);
    const Printed a = operands.number(7 + base, width, decimals);
    seconds.expect(operatorColumn + base, operatorText(part.shape.op));
    const Printed b = seconds.number(7 + base, width, decimals);
    underline.run(operatorColumn + base, '_', lineLength);
    row.push_back({first + k, {a, b}, rows[at]->number});
  }
  if (!finishAll({&operands, &seconds, &underline})) return false;
  part.problems.insert(part.problems.end(), row.begin(), row.end());
  return true;
}

// The label from column 2 and a bar of one more underscore than the field from column 15;
// below it the divisor ending in column 13, a blank, ")" in column 15, then the dividend.
bool divisionProblems(const Body& rows, std::size_t at, int first, PartRows& part) {
  Reading bars(*rows[at], part.faults);
  Reading problems(*rows[at + 1], part.faults);
  const int width = part.widths.operand;
  const int decimals = part.widths.operandDecimals;
  std::vector<Problem> row;
  for (int k = 0; k < 3; ++k) {
    const int base = 28 * k;
    bars.label(2 + base, first + k);
    bars.run(15 + base, '_', width + 1);
    const Printed divisor = problems.number(14 - width + base, width, decimals);
    problems.expect(14 + base, " )");
    const Printed dividend = problems.number(16 + base, width, decimals);
    row.push_back({first + k, {dividend, divisor}, rows[at]->number});
  }
  if (!finishAll({&bars, &problems})) return false;
  part.problems.insert(part.problems.end(), row.begin(), row.end());
  return true;
}

// Numerators and denominators in columns 5 and 13 after the labels in 1, 29 and 59; the
// bars from column 6 with the operator between two runs of dashes of the same length.
bool fractionProblems(const Body& rows, std::size_t at, int first, PartRows& part) {
  Reading numerators(*rows[at], part.faults);
  Reading bars(*rows[at + 1], part.faults);
  Reading denominators(*rows[at + 2], part.faults);
  const char* op = fractionOperator(part.shape.op);
  std::vector<Problem> row;
  for (int k = 0; k < 3; ++k) {
    const int base = std::array{0, 28, 58}[k];
    numerators.label(1 + base, first + k);
    const Printed a1 = numerators.number(5 + base, 5, 0);
    const Printed a2 = numerators.number(13 + base, 5, 0);
    const int dashes = bars.columns().run(6 + base, '-');
    if (part.fractionBar == 0) part.fractionBar = dashes;
    if (dashes != part.fractionBar || dashes < 5) {
      bars.fail(std::to_string(dashes) + " dashes from column " + std::to_string(6 + base));
    }
    bars.expect(6 + base + dashes, op);
    bars.run(9 + base + dashes, '-', dashes);
    const Printed b1 = denominators.number(5 + base, 5, 0);
    const Printed b2 = denominators.number(13 + base, 5, 0);
    row.push_back({first + k, {a1, b1, a2, b2}, rows[at]->number});
  }
  if (!finishAll({&numerators, &bars, &denominators})) return false;
  part.problems.insert(part.problems.end(), row.begin(), row.end());
  return true;
}

}  // namespace

void readWorksheetRows(const Body& body, const SheetShape& shape, ReadSheet& sheet,
                       Faults& faults) {
  PartRows part(shape, faults, 0);
  if (shape.family == Family::Fraction) {
    readRows(body, 3, fractionProblems, part, "worksheet");
  } else if (shape.op == Op::Divide) {
    readRows(body, 2, divisionProblems, part, "worksheet");
  } else {
    readRows(body, 3, stackedProblems, part, "worksheet");
  }
  sheet.problems = std::move(part.problems);
  sheet.fractionBar = part.fractionBar;
}

}  // namespace tabulon::volume
