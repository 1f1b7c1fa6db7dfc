// The texts of each decimal operation, on screen and on paper.
#include "devices/cp437.hpp"
#include "families/decimal/decimal_family.hpp"

namespace tabulon {

const DecimalTexts& decimalTexts(Operation operation) {
  // Built once, on the first call; one row per operation, and the two sign texts differ only for
  // division, ')' in one and the code page's division sign in the other.
  static const PerOperation<DecimalTexts> texts{{
      {"1. Add Decimals", " - ADDITION OF DECIMALS", "+", "+"},
      {"2. Subtract Decimals", " - SUBTRACTION OF DECIMALS", "-", "-"},
      {"3. Multiply Decimals", " - MULTIPLICATION OF DECIMALS", "x", "x"},
      {"4. Divide Decimals", " - DIVISION OF DECIMALS", ")", std::string(1, kDivisionSign)},
  }};
  return forOperation(texts, operation);
}

float DecimalSettings::placeScale() const {
  // Ten to the power of decimalPlaces by repeated multiplication: 2 places give 100, 3 give 1000,
  // and 0 or fewer places leave 1.
  float scale = 1;
  for (int p = 0; p < decimalPlaces; ++p) scale *= 10;
  return scale;
}

}  // namespace tabulon
