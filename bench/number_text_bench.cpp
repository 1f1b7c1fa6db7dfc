// How long the number text rules take: they run for every printed operand and answer.
#include <benchmark/benchmark.h>

#include "devices/number_text.hpp"

namespace {

void BM_PlainSingle(benchmark::State& state) {
  float value = 1234.5678f;
  for (auto _ : state) benchmark::DoNotOptimize(tabulon::plainNumberText(value));
}
BENCHMARK(BM_PlainSingle);

void BM_PictureAnswer(benchmark::State& state) {
  float value = 99970000.0f;
  for (auto _ : state) benchmark::DoNotOptimize(tabulon::formatPicture("###,###,###", value));
}
BENCHMARK(BM_PictureAnswer);

}  // namespace
