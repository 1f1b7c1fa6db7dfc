#pragma once
// The count of problems a sheet was asked for, held once: as typed, 6.4 stays 6.4 (the
// printing pauses are worked out from it, and the dialogue shows it), and as drawn and
// printed, the typed count rounded to the nearest whole number, halves to even.

#include "devices/number.hpp"

namespace tabulon {

struct ProblemCount {
  float typed = 0;

  int drawn() const { return toWhole(typed); }
};

}  // namespace tabulon
