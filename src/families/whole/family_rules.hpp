#pragma once
// The whole-number and integer families run one flow: operation bar, dialogue with the
// example box, drawing the problems, printer prompt, worksheet, answer key. What differs
// (texts, digit range, how operands are drawn, pictures and columns on paper) is data and
// a few hooks in FamilyRules; the integer family is the whole-number family with signs.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "devices/printer.hpp"
#include "worksheet/session.hpp"

namespace tabulon {

struct OperationTexts {
  std::string line;           // shown on row 1 in place of the operation bar
  std::string headingSuffix;  // appended to the printed titles
  std::string operatorText;   // "+", "-", "x", or ")" for the long-division bracket
};

// The problems of one sheet, indexes 1 to the count; index 0 of ProblemFirst is the
// "previous" first operand of problem 1.
struct ProblemSet {
  int OperationCode = 0;
  int firstDigits = 0;
  int secondDigits = 0;
  float problemCount = 0;  // as typed: 6.4 stays 6.4
  int count = 0;           // problems drawn and printed: problemCount rounded
  std::string sheetLabel;
  std::vector<float> ProblemFirst;
  std::vector<float> ProblemSecond;
  std::vector<float> ProblemAnswer;
  std::vector<float> ProblemRemainder;
};

struct Pictures {
  std::string operandPicture;
  std::string answerPicture;
};

// Where the numbers of one row stand on paper, for the three problems of the row.
struct RowColumns {
  std::array<int, 3> number;  // problem number, bare with "."
  std::array<int, 3> value;   // the field that follows it
};

struct FamilyRules {
  std::string familyName;  // on the operation bar
  std::array<OperationTexts, 4> operations;
  int minFirstDigits = 2;
  float firstOfProblemZero = 0;  // what problem 1's first operand must differ from

  // One attempt at an operand, using as many random draws as an attempt takes; nothing
  // when the value drawn breaks the family's rule.
  std::optional<float> (*tryFirst)(Session&, float previousFirst) = nullptr;
  std::optional<float> (*trySecond)(Session&, float first) = nullptr;
  // Quotient and remainder of a division problem.
  std::pair<float, float> (*divide)(float dividend, float divisor) = nullptr;

  // Paper.
  Pictures (*pictures)(int firstDigits, int operationCode) = nullptr;
  int underlineLeadingBlanks = 5;
  int operatorGap = 1;  // the operator stands this many columns before the field
  RowColumns keyColumns;
  void (*printDivisionKeyRow)(Printer&, const ProblemSet&, const Pictures&, int i) = nullptr;
};

// Runs one worksheet of the family, from the operation bar back to the menu.
void runStackedFamily(Session& session, const FamilyRules& rules);

}  // namespace tabulon
