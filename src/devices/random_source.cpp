/*
 * Seeds and advances the SplitMix64 state behind every randomUnit draw.
 */
#include "devices/random_source.hpp"

#include <bit>

namespace tabulon {

void Generator::seedRandom(double seed) {
  state_ = fixedSeed_ ? *fixedSeed_ : std::bit_cast<std::uint64_t>(seed);
}

float Generator::randomUnit() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // 24 bits fit a float exactly, so the result never rounds up to 1.
  return static_cast<float>(z >> 40) * 0x1.0p-24f;
}

}  // namespace tabulon
