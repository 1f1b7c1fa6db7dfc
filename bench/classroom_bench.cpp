// How long a classroom sheet takes to typeset and become a PDF in memory: 99 problems of
// 4-by-4-digit multiplication (worksheet pages and key), from a sheet's content.
#include <benchmark/benchmark.h>

#include <string>

#include "paper/classroom_layout.hpp"
#include "paper/classroom_pdf.hpp"

namespace {

using namespace tabulon;

// A positive number with its thousands separators: 1234567 is "1,234,567".
std::string grouped(long long value) {
  // A comma goes before digit i when the count of digits from i to the end is a multiple of three:
  // for "1234567" that is i = 1 and i = 4, and a four-digit operand such as 8059 becomes "8,059".
  const std::string digits = std::to_string(value);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

SheetContent multiplicationSheet() {
  SheetContent content{.siteText = "Springfield Elementary School",
                       .title = "Multiplication of whole numbers",
                       .sheetNumber = "417",
                       .settings = "4 and 4 digits, 99 problems",
                       .problems = {}};
  long long a = 1234, b = 5678;
  for (int k = 0; k < 99; ++k) {
    // Each step keeps both operands in 1000..9999, so every problem is four by four digits; from a
    // = 1234 and b = 5678 the first pair is 8059 and 4269, whose product prints as "34,403,871".
    // Products stay below 10^8, well inside long long.
    a = (a * 7919 + 13) % 9000 + 1000;
    b = (b * 104729 + 7) % 9000 + 1000;
    content.problems.push_back({.layout = ProblemLayout::Stacked,
                                .op = ProblemOperator::Times,
                                .first = {grouped(a), ""},
                                .second = {grouped(b), ""},
                                .answer = {grouped(a * b), ""},
                                .remainder = ""});
  }
  return content;
}

void BM_ClassroomLayout(benchmark::State& state) {
  // The sheet is built once, outside the loop, so only layout with default options is timed;
  // DoNotOptimize keeps the book from being dropped.
  const SheetContent content = multiplicationSheet();
  for (auto _ : state) {
    const ClassroomBook book = layOutClassroom(content, {});
    benchmark::DoNotOptimize(book.pages.data());
  }
}
BENCHMARK(BM_ClassroomLayout)->Unit(benchmark::kMillisecond);

void BM_ClassroomPdf(benchmark::State& state) {
  const SheetContent content = multiplicationSheet();
  const PdfOptions options{.title = "Multiplication of whole numbers - sheet 417",
                           .subject = "4 and 4 digits, 99 problems",
                           .keywords = "seed 1234"};
  std::size_t size = 0, pages = 0;
  for (auto _ : state) {
    // Layout runs again in each iteration, so this time is layout plus rendering; subtracting
    // BM_ClassroomLayout gives the PDF's own cost.
    const ClassroomBook book = layOutClassroom(content, {});
    const std::string pdf = renderClassroomPdf(book, options);
    size = pdf.size();
    pages = book.pages.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  // The counters hold the last iteration's sizes, which are the same in every iteration because
  // the content never changes.
  state.counters["pdf_bytes"] = static_cast<double>(size);
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_ClassroomPdf)->Unit(benchmark::kMillisecond);

}  // namespace
