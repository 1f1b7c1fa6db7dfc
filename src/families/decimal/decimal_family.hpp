#pragma once
// Decimal worksheets: every operand carries 1 to 3 decimal places, made from a pool value
// divided by 10^places (3407 with 2 places is 34.07). Addition and subtraction draw
// Singles, the first above 10 and the second below it, so no difference is negative;
// multiplication and division draw Doubles, and a quotient is rounded half up to twice
// the places (12.34 / 5.67 = 2.1764).

#include <cstdint>
#include <string>
#include <vector>

#include "worksheet/operation.hpp"
#include "worksheet/problem_count.hpp"
#include "worksheet/questions.hpp"
#include "worksheet/session.hpp"

namespace tabulon {

inline const std::string kDecimalFamilyName = "DECIMALS";

struct DecimalTexts {
  std::string line;           // shown on row 1 in place of the operation bar
  std::string headingSuffix;  // appended to the printed titles
  std::string operatorText;   // on paper: "+", "-", "x", or the long-division ")"
  std::string signText;       // in the example box: the division sign for division
};

const DecimalTexts& decimalTexts(Operation operation);

// The places (1 to 3), the digits before the point of the first number (2 to 4, or 2 to 3
// with 3 places) and of the second, and the count.
const FamilyQuestions& decimalQuestions();

// What the dialogue asked for.
struct DecimalSettings {
  int decimalPlaces = 0;  // 1 to 3
  int firstDigits = 0;    // before the point: 2 to 4, or 2 to 3 with 3 places
  int secondDigits = 0;   // 1 to firstDigits
  ProblemCount count;

  // All the digits of an operand, before and after the point.
  int firstWidth() const { return firstDigits + decimalPlaces; }
  int secondWidth() const { return secondDigits + decimalPlaces; }
  // 10, 100 or 1000.
  float placeScale() const;
};

// Where the dialogue's questions stand; the drawing counts the problems in the count's
// answer field.
struct DecimalDialogueRows {
  static constexpr int kPlaces = 4;
  static constexpr int kFirst = 6;
  static constexpr int kSign = 7;
  static constexpr int kSecond = 8;
  static constexpr int kCount = 11;
};

// The problems of one sheet, indexes 1 to the count; index 0 stands for the problem
// before problem 1.
template <typename Value>
struct DecimalProblems {
  std::string sheetLabel;  // " 417"
  std::vector<Value> ProblemFirst;
  std::vector<Value> ProblemSecond;
  std::vector<Value> ProblemAnswer;
  // A mixed sheet's operation of each problem (problem choices only); else empty.
  std::vector<Operation> ProblemOperation;
};
using SingleProblems = DecimalProblems<float>;
using DoubleProblems = DecimalProblems<double>;

// Asks the places, both digit counts and the problem count, with an example problem of
// that size in the box; signText stands between the example numbers.
DecimalSettings runDecimalDialogue(Session& session, const std::string& signText);

// Sheet number and problems for addition and subtraction. The draws come in a fixed order
// (pools, sheet number, then per problem), so a seed always gives the same sheet.
SingleProblems generateAddSubtract(Session& session, Operation operation,
                                   const DecimalSettings& settings);

// Sheet number and problems for multiplication and division (sheet number, then pools,
// then per problem).
DoubleProblems generateMultiplyDivide(Session& session, Operation operation,
                                      const DecimalSettings& settings);

// Prints the sheets; the run ends back at the menu.
void printAddSubtractSheet(Session& session, Operation operation, const DecimalSettings& settings,
                           const SingleProblems& problems, const std::string& siteText);
void printMultiplyDivideSheet(Session& session, Operation operation,
                              const DecimalSettings& settings, const DoubleProblems& problems,
                              const std::string& siteText);

}  // namespace tabulon
