/*
 * Sizes a fraction sheet's six problem arrays to the drawn count and holds the fraction family's
 * texts for each operation.
 */
#include "families/fraction/fraction_sheet.hpp"

#include "worksheet/redraw.hpp"

namespace tabulon {

void FractionSheet::resizeProblems() {
  sizeProblemArrays(count.drawn(), FirstNumerator, FirstDenominator, SecondNumerator,
                    SecondDenominator, AnswerNumerator, AnswerDenominator);
}

const PerOperation<OperationTexts>& fractionOperations() {
  // The table is built on the first call; division prints " % " between the two fractions.
  static const PerOperation<OperationTexts> operations = {{
      {"1. Add Fractions", " - ADDITION OF FRACTIONS", " + "},
      {"2. Subtract Fractions", " - SUBTRACTION OF FRACTIONS", " - "},
      {"3. Multiply Fractions", " - MULTIPLICATION OF FRACTIONS", " x "},
      {"4. Divide Fractions", " - DIVISION OF FRACTIONS", " % "},
  }};
  return operations;
}

}  // namespace tabulon
