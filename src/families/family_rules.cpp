/*
 * Maps each family kind to that family's question table.
 */
#include "families/family_rules.hpp"

#include "families/decimal/decimal_family.hpp"
#include "families/fraction/fraction_dialogue.hpp"
#include "families/integer/run_integers.hpp"
#include "families/whole/run_whole_numbers.hpp"

namespace tabulon {

const FamilyQuestions& questionsOf(Family family) {
  switch (family) {
    case Family::Whole:
      return wholeNumberQuestions();
    case Family::Integer:
      return integerQuestions();
    case Family::Decimal:
      return decimalQuestions();
    // Fraction breaks out to the shared return below, which also serves any value outside the four
    // named kinds.
    case Family::Fraction:
      break;
  }
  return fractionQuestions();
}

}  // namespace tabulon
