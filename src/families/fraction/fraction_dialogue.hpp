#pragma once
// The fraction dialogue, beside an example box that shows a sample fraction drawn below
// the maxima (18 over 11 here):
//   "    Enter maximum denominator (10 - 50)     30                18"
//   "                                                             ----"
//   "    Enter maximum numerator (10 -  30 )     20                11"
//   "    Problems you want?"
//   "       (Multiples of 3 up to 99)            12              (1 -  12 )"
// The largest denominator is read until it is 10 to 50, the largest numerator until it is
// 10 to that denominator, both kept as typed (12.5 is a maximum too); the count as every
// family reads it.

#include "families/fraction/fraction_sheet.hpp"
#include "worksheet/questions.hpp"
#include "worksheet/session.hpp"

namespace tabulon {

// Where the dialogue's questions stand; the drawing counts the problems in the count's
// answer field.
struct FractionDialogueRows {
  static constexpr int kDenominator = 5;
  static constexpr int kNumerator = 7;
  static constexpr int kCount = 10;
};

// The largest denominator (10 to 50), the largest numerator (10 to that denominator) and
// the count.
const FamilyQuestions& fractionQuestions();

// Seeds the random sequence for the sample, asks the three questions and fills
// maxDenominator, maxNumerator and the count.
void runFractionDialogue(Session& session, FractionSheet& sheet);

}  // namespace tabulon
