#include "families/fraction/fraction_sheet.hpp"

#include <algorithm>

namespace tabulon {

void FractionSheet::resizeProblems() {
  const auto size = static_cast<std::size_t>(std::max(count, 0) + 1);
  for (auto* values : {&FirstNumerator, &FirstDenominator, &SecondNumerator, &SecondDenominator,
                       &AnswerNumerator, &AnswerDenominator}) {
    values->assign(size, 0);
  }
  NumberPad.assign(size, std::string());
}

const PerOperation<OperationTexts>& fractionOperations() {
  static const PerOperation<OperationTexts> operations = {{
      {"1. Add Fractions", " - ADDITION OF FRACTIONS", " + "},
      {"2. Subtract Fractions", " - SUBTRACTION OF FRACTIONS", " - "},
      {"3. Multiply Fractions", " - MULTIPLICATION OF FRACTIONS", " x "},
      {"4. Divide Fractions", " - DIVISION OF FRACTIONS", " % "},
  }};
  return operations;
}

}  // namespace tabulon
