#pragma once
// The questions a family asks before it draws a sheet, and the answers each takes. Each
// family declares its questions once, in a table (families/*), which its dialogue reads
// and any other front end (batch options, help texts, a form) can read too. A question's
// range may depend on the answers before it: a decimal sheet with 3 places allows 2 to 3
// digits before the point, a maximum numerator runs from 10 to the maximum denominator.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon {

enum class QuestionId { Places, FirstDigits, SecondDigits, MaxDenominator, MaxNumerator, Count };

// The answers given so far; a question not asked yet, or not asked by the family, is 0.
struct SheetAnswers {
  double places = 0;
  double firstDigits = 0;
  double secondDigits = 0;
  double maxDenominator = 0;
  double maxNumerator = 0;
  double count = 0;  // as typed: 6.4 stays 6.4

  double& operator[](QuestionId id);
  double operator[](QuestionId id) const;
};

// lowest to highest, both taken; with multipleOf above 1 the answer rounded to the nearest
// whole number (halves to even) must also be a multiple of it. A value that is not a
// number is never in range.
struct AnswerRange {
  double lowest = 0;
  double highest = 0;
  int multipleOf = 1;

  bool holds(double value) const;
  // "10 to 50", "1 to 12.5", "a multiple of 3 from 3 to 99".
  std::string words() const;
};

struct Question {
  QuestionId id = QuestionId::Count;
  // The name options give the question: "digits" (the first and second number's digits,
  // typed together as A,B), "places", "max-denominator", "max-numerator", "count".
  std::string_view option;
  // The rule in words, for help texts: "2 to 4, or 2 to 3 with 3 places".
  std::string_view rule;
  // The range, given the answers to the questions before it.
  AnswerRange (*range)(const SheetAnswers& earlier) = nullptr;
};

// An answer outside its range: which question, and the range it has to lie in.
struct BadAnswer {
  QuestionId id = QuestionId::Count;
  std::string_view option;
  std::string rangeWords;
};

// The questions of one family, in the order its dialogue asks them.
struct FamilyQuestions {
  std::vector<Question> questions;

  const Question& question(QuestionId id) const;
  AnswerRange rangeOf(QuestionId id, const SheetAnswers& earlier) const;
  // Checks the answers in the order they are asked; the first out of its range, if any.
  std::optional<BadAnswer> firstBadAnswer(const SheetAnswers& answers) const;
};

// The count of problems, the same in every family: a multiple of 3 from 3 to 99.
Question countQuestion();
// The digits of the second number: 1 to those of the first.
Question secondDigitsQuestion();

// A whole number as the dialogues show it between brackets: "4".
std::string wholeText(double value);
// A range of whole numbers as the dialogues show it after a question: "(2 - 4)".
std::string bracketText(const AnswerRange& range);

}  // namespace tabulon
