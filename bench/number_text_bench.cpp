// How long the number text rules take: they run for every printed operand and answer,
// and for the screen counter on every problem.
#include <benchmark/benchmark.h>

#include "devices/number_text.hpp"

namespace {

void BM_PlainSingle(benchmark::State& state) {
  float value = 1234.5678f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(tabulon::plainNumberText(value));
  }
}
BENCHMARK(BM_PlainSingle);

// Most printed operands and answers are whole numbers.
void BM_PlainSingleWhole(benchmark::State& state) {
  float value = 4567.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(tabulon::plainNumberText(value));
  }
}
BENCHMARK(BM_PlainSingleWhole);

void BM_PlainDouble(benchmark::State& state) {
  double value = 1234.5678;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(tabulon::plainNumberText(value));
  }
}
BENCHMARK(BM_PlainDouble);

void BM_PictureAnswer(benchmark::State& state) {
  float value = 99970000.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(tabulon::formatPicture("###,###,###", value));
  }
}
BENCHMARK(BM_PictureAnswer);

void BM_PictureDecimal(benchmark::State& state) {
  float value = 12345.678f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(tabulon::formatPicture("######,.##", value));
  }
}
BENCHMARK(BM_PictureDecimal);

}  // namespace
