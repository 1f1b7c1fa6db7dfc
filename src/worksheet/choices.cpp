#include "worksheet/choices.hpp"

namespace tabulon {

bool additionCarries(std::int64_t a, std::int64_t b) {
  // Until the first carry no column has one coming in, so each column stands alone.
  for (; a > 0 || b > 0; a /= 10, b /= 10) {
    if (a % 10 + b % 10 >= 10) return true;
  }
  return false;
}

bool subtractionBorrows(std::int64_t a, std::int64_t b) {
  for (; b > 0; a /= 10, b /= 10) {
    if (a % 10 < b % 10) return true;
  }
  return false;
}

}  // namespace tabulon
