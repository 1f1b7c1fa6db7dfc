#pragma once
// The whole-number and integer families run one flow: operation bar, the digit counts and
// the problem count with an example box, drawing the problems, printer prompt, worksheet,
// answer key. What differs (texts, digit range, how operands are drawn, pictures and
// columns on paper) is data and a few hooks in DigitFamilyRules: the integer family is
// the whole-number family with signs.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "devices/printer.hpp"
#include "worksheet/operation.hpp"
#include "worksheet/problem_count.hpp"
#include "worksheet/problem_rows.hpp"
#include "worksheet/questions.hpp"
#include "worksheet/session.hpp"

namespace tabulon {

// The problems of one sheet, indexes 1 to the count; index 0 of ProblemFirst is the
// "previous" first operand of problem 1.
struct ProblemSet {
  Operation OperationCode = Operation::None;
  int firstDigits = 0;
  int secondDigits = 0;
  ProblemCount count;
  std::string sheetLabel;
  std::vector<float> ProblemFirst;
  std::vector<float> ProblemSecond;
  std::vector<float> ProblemAnswer;
  std::vector<float> ProblemRemainder;
  // Sheets drawn with problem choices only: each problem's operator on a mixed sheet, the
  // answers exact where a Single would round a large product, and the size in words when
  // the choices, not the digit counts, set it ("times tables 2, 5, 10").
  std::vector<Operation> ProblemOperation;
  std::vector<double> ExactAnswer;
  std::string sizeWords;
};

struct Pictures {
  std::string operandPicture;
  std::string answerPicture;
};

struct DigitFamilyRules {
  std::string familyName;  // on the operation bar
  std::string kindName;    // in plain words, for the sheet's title: "whole numbers"
  PerOperation<OperationTexts> operations;
  // The digits of both numbers and the count.
  const FamilyQuestions* questions = nullptr;
  float firstOfProblemZero = 0;  // what problem 1's first operand must differ from

  // One attempt at an operand, using as many random draws as an attempt takes; nothing
  // when the value drawn breaks the family's rule.
  std::optional<float> (*tryFirst)(Session&, float previousFirst) = nullptr;
  std::optional<float> (*trySecond)(Session&, float first) = nullptr;
  // Quotient and remainder of a division problem.
  std::pair<float, float> (*divide)(float dividend, float divisor) = nullptr;
  // The problems, sheet number aside, when the session carries problem choices.
  void (*drawChosen)(Session&, ProblemSet&) = nullptr;

  // Paper.
  Pictures (*pictures)(int firstDigits, Operation operation) = nullptr;
  int underlineLeadingBlanks = 5;
  int operatorGap = 1;  // the operator stands this many columns before the field
  std::array<int, 3> keyNumberColumns{};
  std::array<int, 3> keyAnswerColumns{};
  void (*printDivisionKeyRow)(Printer&, const ProblemSet&, const Pictures&, int i) = nullptr;
  // The division key prints quotients through the answer picture ("1,234"), not as plain
  // numbers ("1234").
  bool quotientsByPicture = false;
};

// Where the dialogue's questions stand; the drawing counts the problems in the count's
// answer field. The rule and box top are on the row above the first question.
struct DigitDialogueRows {
  static constexpr int kFirst = 5;
  static constexpr int kSign = 6;
  static constexpr int kSecond = 7;
  static constexpr int kCount = 10;
};

// Runs one worksheet of the family, from the operation bar back to the menu.
void runDigitFamily(Session& session, const DigitFamilyRules& rules);

// Asks the digit counts and the problem count; fills those fields of the problem set.
void runDigitDialogue(Session& session, const DigitFamilyRules& rules, ProblemSet& problems);

// Draws the sheet: the sheet number, the 200 pool values, then per problem the first
// operand (redrawn until the family's rule holds), the second, and the answer. The draws
// come in exactly that order, so a seed always gives the same sheet. When the pools hold
// no acceptable operand, a new first operand is drawn after a bounded number of attempts,
// and after some such rounds the pools are filled afresh; only a random source that never
// varies runs out, and that ends the run with an error rather than a hang.
void generateProblems(Session& session, const DigitFamilyRules& rules, ProblemSet& problems);

// Prints the worksheet and the answer key.
void printDigitSheet(Session& session, const DigitFamilyRules& rules, const ProblemSet& problems,
                     const std::string& siteText);

// The 80-character line of blanks to fill in at the head of these worksheets.
inline const std::string kDigitDateLine =
    "DATE ___/___/___  PERIOD ____  UNIT_____________  NAME _________________________";

}  // namespace tabulon
