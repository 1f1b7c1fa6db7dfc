#pragma once
// Every value the program prints has one of four kinds, and the text rules depend on it:
// Integer (16-bit), LongInteger (32-bit), Single (IEEE float) and Double (IEEE double).
// A Number carries its kind with the value; the value of each kind fits a double exactly.

#include <cmath>
#include <cstdint>

namespace tabulon {

enum class NumberKind { Integer, LongInteger, Single, Double };

struct Number {
  NumberKind kind = NumberKind::Single;
  double value = 0.0;

  Number() = default;
  Number(std::int16_t v) : kind(NumberKind::Integer), value(v) {}
  Number(std::int32_t v) : kind(NumberKind::LongInteger), value(v) {}
  Number(float v) : kind(NumberKind::Single), value(v) {}
  Number(double v) : kind(NumberKind::Double), value(v) {}
};

// A Single turned into a whole number: the nearest one, halves to the even neighbour
// (2.5 gives 2, 3.5 gives 4).
inline std::int32_t toWhole(double v) {
  return static_cast<std::int32_t>(std::nearbyint(v));
}

}  // namespace tabulon
