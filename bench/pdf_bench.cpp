// How long a printed sheet takes to become a PDF in memory: a 99-problem whole-number
// multiplication sheet (worksheet and key, 12 pages), from its printer bytes.
#include <benchmark/benchmark.h>

#include <deque>
#include <stdexcept>

#include "families/whole/run_whole_numbers.hpp"
#include "paper/pdf_renderer.hpp"
#include "worksheet/session.hpp"

namespace {

using namespace tabulon;

// Just enough of a machine to play the dialogue once: keys from a list, no waiting.
class KeysOnly : public Host {
 public:
  explicit KeysOnly(const std::string& keys) : keys_(keys.begin(), keys.end()) {}
  // Each call moves the clock 0.01 s forward from a fixed start, so time passes without any real
  // waiting.
  double clockSeconds() override { return now_ += 0.01; }
  // Keys are handed out one character at a time, in script order; once they run out, a pause gets
  // no key, while any other wait throws, so a script that falls short fails instead of hanging.
  std::optional<std::string> waitKey(const Console&, Wait purpose, double) override {
    if (!keys_.empty()) {
      const std::string key(1, keys_.front());
      keys_.pop_front();
      return key;
    }
    if (purpose == Wait::Pause) return std::nullopt;
    throw std::runtime_error("the dialogue wants more keys");
  }
  std::optional<std::string> takeWaitingKey() override { return std::nullopt; }
  void showScreen(const Console&) override {}

 private:
  std::deque<char> keys_;
  double now_ = 36000.0;
};

class Collected : public PrinterPort {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class SampleSite : public SiteFile {
 public:
  std::optional<std::string> read() override { return "SN-00417Springfield Elementary School\r\n"; }
};

std::string multiplicationSheet() {
  // The scripted keys answer the whole-number dialogue for one sheet, and with the generator fixed
  // at seed 1234 the printer bytes are the same on every run.
  KeysOnly host(
      "344"
      "99\r ");
  Collected port;
  Generator random(1234);
  SampleSite site;
  Session session(host, port, random, site);
  runWholeNumbers(session);
  return port.bytes();
}

void BM_SheetToPdf(benchmark::State& state) {
  // The sheet's printer bytes are made once, so only renderPdf is timed; the counters set the
  // input size beside the PDF size.
  const std::string bytes = multiplicationSheet();
  const PdfOptions options{.title = "MATH WORKSHEET - WHOLE NUMBER MULTIPLICATION - SHEET # 1",
                           .subject = "4 and 4 digits, 99 problems",
                           .keywords = "seed 1234"};
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string pdf = renderPdf(bytes, options);
    size = pdf.size();
    benchmark::DoNotOptimize(pdf.data());
  }
  state.counters["printer_bytes"] = static_cast<double>(bytes.size());
  state.counters["pdf_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SheetToPdf)->Unit(benchmark::kMillisecond);

}  // namespace
