#pragma once
// The random sequence: uniform on [0, 1) in steps of 2^-24, restarted by seedRandom.
// The generator is our own (SplitMix64), so a seed gives the same numbers with every
// compiler and platform; a fixed seed, when set, replaces every seed the program passes,
// so a whole run replays the same sheets.

#include <cstdint>
#include <optional>

namespace tabulon {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void seedRandom(double seed) = 0;
  virtual float randomUnit() = 0;
};

class Generator : public RandomSource {
 public:
  explicit Generator(std::optional<std::uint64_t> fixedSeed = std::nullopt)
      : fixedSeed_(fixedSeed) {
    seedRandom(0.0);
  }

  void seedRandom(double seed) override;
  float randomUnit() override;

 private:
  std::optional<std::uint64_t> fixedSeed_;
  std::uint64_t state_ = 0;
};

}  // namespace tabulon
