/*
 * Fills a digit family's ProblemSet from the choice-aware draw. drawChosenProblems returns the
 * sheet's problems, and they are copied into the float arrays the sheet prints from, counting from
 * 1. Alongside go the exact answers as doubles, each problem's operation when the sheet is mixed,
 * and the tables in words for the sheet's size line. The whole-number and integer entry points
 * differ only in the kind they pass.
 */
#include "worksheet/chosen_sheets.hpp"

#include <algorithm>

#include "worksheet/chosen_numbers.hpp"

namespace tabulon {
namespace {

void drawDigitSheet(Session& session, ProblemSet& problems, ChosenKind kind) {
  const ProblemChoices& choices = session.choices;
  // Places is 0 because digit sheets carry no decimal point, so every value stays a plain whole
  // number.
  const NumberSheetAsked asked{kind, problems.OperationCode, problems.firstDigits,
                               problems.secondDigits, 0};
  const int count = problems.count.drawn();
  const std::vector<ChosenProblem> drawn =
      drawChosenProblems(session.random, asked, choices, count);
  // Sized count + 1 so that problem i sits at index i, as in the other ProblemSet arrays; index 0
  // stays 0.
  problems.ExactAnswer.assign(static_cast<std::size_t>(count) + 1, 0.0);
  // On a one-operation sheet ProblemOperation stays empty, and contentOfSheet then takes
  // OperationCode for every problem.
  if (choices.mixed()) problems.ProblemOperation.assign(static_cast<std::size_t>(count) + 1, {});
  problems.sizeWords = tablesWords(choices);
  for (int i = 1; i <= count; ++i) {
    // The drawn problems count from 0 and the sheet counts from 1, hence i - 1.
    const ChosenProblem& p = drawn[static_cast<std::size_t>(i - 1)];
    problems.ProblemFirst[i] = static_cast<float>(p.first);
    problems.ProblemSecond[i] = static_cast<float>(p.second);
    problems.ProblemAnswer[i] = static_cast<float>(p.answer);
    problems.ProblemRemainder[i] = static_cast<float>(p.remainder);
    // A float can round a large product, so the double copy is what the sheet prints for problems
    // other than division.
    problems.ExactAnswer[i] = static_cast<double>(p.answer);
    if (choices.mixed()) problems.ProblemOperation[i] = p.op;
  }
}

}  // namespace

std::string tablesWords(const ProblemChoices& choices) {
  // Only multiply and divide facts make a tables sheet; an empty operation list also passes the
  // all_of test.
  if (choices.tables.empty()) return {};
  const std::vector<Operation>& operations = choices.operations;
  const bool allFacts = std::all_of(operations.begin(), operations.end(), [](Operation op) {
    return op == Operation::Multiply || op == Operation::Divide;
  });
  if (!allFacts) return {};
  std::string words = "times tables ";
  for (std::size_t i = 0; i < choices.tables.size(); ++i) {
    // The separator goes before every table but the first, so tables {2, 5, 10} give "times tables
    // 2, 5, 10".
    words += (i > 0 ? ", " : "") + std::to_string(choices.tables[i]);
  }
  return words;
}

void drawChosenWholeNumbers(Session& session, ProblemSet& problems) {
  drawDigitSheet(session, problems, ChosenKind::Whole);
}

void drawChosenIntegers(Session& session, ProblemSet& problems) {
  drawDigitSheet(session, problems, ChosenKind::Integer);
}

}  // namespace tabulon
