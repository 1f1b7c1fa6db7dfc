// What one 99-problem sheet costs: drawing its problems and answers (with the running count
// on the screen), and turning them into printer bytes. One case per family and operation.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "families/integer/run_integers.hpp"
#include "families/whole/run_whole_numbers.hpp"
#include "worksheet/digit_family.hpp"

namespace tabulon {
namespace {

// A machine without a person: no keys, a clock that stands still, nothing to draw.
class IdleHost : public Host {
 public:
  double clockSeconds() override { return 36000.0; }
  std::optional<std::string> waitKey(const Console&, Wait, double) override { return {}; }
  std::optional<std::string> takeWaitingKey() override { return {}; }
  void showScreen(const Console&) override {}
};

class CountingPort : public PrinterPort {
 public:
  void write(std::string_view bytes) override { size_ += bytes.size(); }
  std::size_t size_ = 0;
};

class SampleSite : public SiteFile {
 public:
  std::optional<std::string> read() override { return "SN-00417Springfield School\r\n"; }
};

struct Bench {
  IdleHost host;
  CountingPort port;
  Generator random{1234};
  SampleSite site;
  Session session{host, port, random, site};
};

ProblemSet sheetOf(Operation operation) {
  ProblemSet problems;
  problems.OperationCode = operation;
  problems.firstDigits = 4;
  problems.secondDigits = 3;
  problems.problemCount = 99;
  problems.count = 99;
  return problems;
}

void drawDigitSheet(benchmark::State& state, const DigitFamilyRules& rules, Operation operation) {
  Bench b;
  ProblemSet problems = sheetOf(operation);
  for (auto _ : state) {
    generateProblems(b.session, rules, problems);
    benchmark::DoNotOptimize(problems.ProblemAnswer.data());
  }
}

void printDigitSheetBytes(benchmark::State& state, const DigitFamilyRules& rules,
                          Operation operation) {
  Bench b;
  ProblemSet problems = sheetOf(operation);
  generateProblems(b.session, rules, problems);
  for (auto _ : state) {
    printDigitSheet(b.session, rules, problems, "Springfield School");
    benchmark::DoNotOptimize(b.port.size_);
  }
}

void registerDigitFamily(const char* name, const DigitFamilyRules& rules) {
  const std::pair<const char*, Operation> operations[] = {{"add", Operation::Add},
                                                          {"subtract", Operation::Subtract},
                                                          {"multiply", Operation::Multiply},
                                                          {"divide", Operation::Divide}};
  for (const auto& [operationName, operation] : operations) {
    benchmark::RegisterBenchmark((std::string("Draw99/") + name + "/" + operationName).c_str(),
                                 [&rules, operation = operation](benchmark::State& s) {
                                   drawDigitSheet(s, rules, operation);
                                 });
    benchmark::RegisterBenchmark((std::string("Print99/") + name + "/" + operationName).c_str(),
                                 [&rules, operation = operation](benchmark::State& s) {
                                   printDigitSheetBytes(s, rules, operation);
                                 });
  }
}

const bool registered = [] {
  registerDigitFamily("whole", wholeNumberRules());
  registerDigitFamily("integer", integerRules());
  return true;
}();

}  // namespace
}  // namespace tabulon
