// How long the number text rules take: they run for every printed operand and answer,
// and for the screen counter on every problem.
#include <benchmark/benchmark.h>

#include <string_view>

#include "devices/number_text.hpp"
#include "devices/printer.hpp"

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

// What printing uses: the text written into a buffer on the stack.
void BM_PlainSingleIntoBuffer(benchmark::State& state) {
  float value = 1234.5678f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    tabulon::NumberBuffer buffer;
    benchmark::DoNotOptimize(tabulon::plainNumberText(value, buffer));
  }
}
BENCHMARK(BM_PlainSingleIntoBuffer);

// A port that takes the bytes and does nothing with them.
class DiscardPort : public tabulon::PrinterPort {
 public:
  void write(std::string_view bytes) override { benchmark::DoNotOptimize(bytes.data()); }
};

// One problem row as a sheet prints it: a tab, a number, a picture, three times, and the
// line end.
void BM_PrinterRow(benchmark::State& state) {
  DiscardPort port;
  tabulon::Printer printer(port);
  float value = 4567.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(value);
    for (int column : {5, 31, 57}) {
      printer.tabTo(column);
      printer.printNumber(value, tabulon::PrintEnding::Continue);
      printer.printPicture("#,###,###", value, tabulon::PrintEnding::Continue);
    }
    printer.printText("");
  }
}
BENCHMARK(BM_PrinterRow);

}  // namespace
