#pragma once
// The questions every kind of sheet asks, for a front end other than the family's own
// dialogue (batch options, help texts, a form): each family's table, found by its kind.
//
//   const FamilyQuestions& q = questionsOf(Family::Decimal);
//   for (const Question& question : q.questions) ... question.option, question.rule
//   q.rangeOf(QuestionId::FirstDigits, {.places = 3}).words()        "2 to 3"
//   q.firstBadAnswer({.places = 2, .firstDigits = 3, .secondDigits = 4, .count = 12})
//       { SecondDigits, "digits", "1 to 3" }

#include "worksheet/questions.hpp"

namespace tabulon {

enum class Family { Whole, Integer, Decimal, Fraction };

const FamilyQuestions& questionsOf(Family family);

}  // namespace tabulon
