// What one 99-problem sheet costs: drawing its problems and answers (with the running count
// on the screen), and turning them into printer bytes. One case per family and operation.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "families/decimal/decimal_family.hpp"
#include "families/fraction/fraction_generation.hpp"
#include "families/fraction/fraction_printing.hpp"
#include "families/integer/run_integers.hpp"
#include "families/whole/run_whole_numbers.hpp"
#include "worksheet/digit_family.hpp"

namespace tabulon {
namespace {

// A machine without a person: no keys, a clock that stands still, nothing to draw.
class IdleHost : public Host {
 public:
  // The clock stands at one value and every wait returns at once with no key.
  double clockSeconds() override { return 36000.0; }
  std::optional<std::string> waitKey(const Console&, Wait, double) override { return {}; }
  std::optional<std::string> takeWaitingKey() override { return {}; }
  void showScreen(const Console&) override {}
};

class CountingPort : public PrinterPort {
 public:
  // Only the byte count is kept, so printing is timed without storing its output; size_ is public
  // so the benchmarks can pass it to DoNotOptimize, and it keeps growing over iterations.
  void write(std::string_view bytes) override { size_ += bytes.size(); }
  std::size_t size_ = 0;
};

class SampleSite : public SiteFile {
 public:
  std::optional<std::string> read() override { return "SN-00417Springfield School\r\n"; }
};

// Members are built in declaration order, so session comes last and is made from host, port,
// random and site after they exist; moving it up would hand it objects not yet constructed.
struct Bench {
  IdleHost host;
  CountingPort port;
  // A fixed seed makes the first sheet drawn the same in every run.
  Generator random{1234};
  SampleSite site;
  Session session{host, port, random, site};
};

// Every digit-family case uses the same shape: 4 digits over 3, 99 problems.
ProblemSet sheetOf(Operation operation) {
  ProblemSet problems;
  problems.OperationCode = operation;
  problems.firstDigits = 4;
  problems.secondDigits = 3;
  problems.count.typed = 99;
  return problems;
}

void drawDigitSheet(benchmark::State& state, const DigitFamilyRules& rules, Operation operation) {
  Bench b;
  ProblemSet problems = sheetOf(operation);
  // The generator is not reseeded, so each iteration draws a fresh sheet from the continuing
  // random stream into the same ProblemSet.
  for (auto _ : state) {
    generateProblems(b.session, rules, problems);
    benchmark::DoNotOptimize(problems.ProblemAnswer.data());
  }
}

void printDigitSheetBytes(benchmark::State& state, const DigitFamilyRules& rules,
                          Operation operation) {
  Bench b;
  ProblemSet problems = sheetOf(operation);
  // Problems are drawn once before the loop, so only the printing of the same 99 problems is
  // timed.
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
  // Each operation gets a Draw99 and a Print99 case named by family and operation; the lambdas
  // keep a reference to rules, which must therefore outlive the benchmark run, and copy the
  // operation out of the loop's binding.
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

// Fractions with numerator and denominator up to 50, 99 problems.
FractionSheet fractionSheetOf(Operation operation) {
  FractionSheet sheet;
  sheet.OperationCode = operation;
  sheet.maxDenominator = 50;
  sheet.maxNumerator = 50;
  sheet.count.typed = 99;
  return sheet;
}

void drawFractionSheet(benchmark::State& state, Operation operation) {
  Bench b;
  FractionSheet sheet = fractionSheetOf(operation);
  for (auto _ : state) {
    generateFractions(b.session, sheet);
    benchmark::DoNotOptimize(sheet.AnswerNumerator.data());
  }
}

void printFractionSheetBytes(benchmark::State& state, Operation operation) {
  Bench b;
  FractionSheet sheet = fractionSheetOf(operation);
  generateFractions(b.session, sheet);
  for (auto _ : state) {
    printFractionSheet(b.session, sheet, "Springfield School");
    benchmark::DoNotOptimize(b.port.size_);
  }
}

// Two decimal places, 4 digits over 3, 99 problems.
DecimalSettings decimalSettings() {
  DecimalSettings settings;
  settings.decimalPlaces = 2;
  settings.firstDigits = 4;
  settings.secondDigits = 3;
  settings.count.typed = 99;
  return settings;
}

void drawDecimalSheet(benchmark::State& state, Operation operation) {
  Bench b;
  const DecimalSettings settings = decimalSettings();
  // Addition and subtraction use one generator with one result type, multiplication and division
  // another, so the choice is made once before the loop.
  const bool stacked = operation == Operation::Add || operation == Operation::Subtract;
  for (auto _ : state) {
    if (stacked) {
      benchmark::DoNotOptimize(generateAddSubtract(b.session, operation, settings));
    } else {
      benchmark::DoNotOptimize(generateMultiplyDivide(b.session, operation, settings));
    }
  }
}

void printDecimalSheetBytes(benchmark::State& state, Operation operation) {
  Bench b;
  const DecimalSettings settings = decimalSettings();
  // Each branch draws its sheet once and then times only the printing; the two result types keep
  // the print calls in separate loops.
  if (operation == Operation::Add || operation == Operation::Subtract) {
    const SingleProblems problems = generateAddSubtract(b.session, operation, settings);
    for (auto _ : state) printAddSubtractSheet(b.session, operation, settings, problems, "Site");
  } else {
    const DoubleProblems problems = generateMultiplyDivide(b.session, operation, settings);
    for (auto _ : state) printMultiplyDivideSheet(b.session, operation, settings, problems, "Site");
  }
  benchmark::DoNotOptimize(b.port.size_);
}

// The four operations, in the order every registration loop below walks them.
const std::pair<const char*, Operation> kOperations[] = {{"add", Operation::Add},
                                                         {"subtract", Operation::Subtract},
                                                         {"multiply", Operation::Multiply},
                                                         {"divide", Operation::Divide}};

// The strictest problem choices beside the faithful draw of the same sheet (Draw99/...): a
// 99-problem sheet drawn with them should take at most twice as long.
ProblemChoices strictest(Operation operation) {
  ProblemChoices choices;
  choices.sensible = true;
  choices.operations = {operation};
  // Multiplication returns here with tables 2 to 12 and never gets exactDigits; every other
  // operation gets exact digits, division also no remainders, addition and subtraction also no
  // regrouping.
  if (operation == Operation::Multiply) {
    choices.tables = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    return choices;
  }
  choices.exactDigits = true;
  if (operation == Operation::Divide) choices.remainders = Remainders::None;
  if (operation == Operation::Add || operation == Operation::Subtract) {
    choices.regroup = Regroup::None;
  }
  return choices;
}

void drawChosenDigitSheet(benchmark::State& state, const DigitFamilyRules& rules,
                          Operation operation) {
  Bench b;
  // The choices are set on the session before the loop, so every draw in it uses them.
  b.session.choices = strictest(operation);
  ProblemSet problems = sheetOf(operation);
  for (auto _ : state) {
    generateProblems(b.session, rules, problems);
    benchmark::DoNotOptimize(problems.ProblemAnswer.data());
  }
}

void drawChosenFractionSheet(benchmark::State& state, Operation operation) {
  Bench b;
  // Like denominators, proper fractions only and sensible problems; this is the one chosen case
  // not built from strictest.
  b.session.choices.denominators = Denominators::Like;
  b.session.choices.properOnly = true;
  b.session.choices.sensible = true;
  FractionSheet sheet = fractionSheetOf(operation);
  for (auto _ : state) {
    generateFractions(b.session, sheet);
    benchmark::DoNotOptimize(sheet.AnswerNumerator.data());
  }
}

void drawChosenDecimalSheet(benchmark::State& state, Operation operation) {
  Bench b;
  b.session.choices = strictest(operation);
  // The decimal draw starts from strictest, drops any tables and always asks for exact digits: for
  // multiplication that trades tables 2 to 12 for exactDigits, and for the other operations
  // clearing tables changes nothing.
  b.session.choices.tables.clear();
  b.session.choices.exactDigits = true;
  const DecimalSettings settings = decimalSettings();
  const bool stacked = operation == Operation::Add || operation == Operation::Subtract;
  for (auto _ : state) {
    if (stacked) {
      benchmark::DoNotOptimize(generateAddSubtract(b.session, operation, settings));
    } else {
      benchmark::DoNotOptimize(generateMultiplyDivide(b.session, operation, settings));
    }
  }
}

// Calling the lambda to initialize a namespace-scope constant registers every case during static
// initialization, before the benchmarks run; the value true is otherwise unused.
const bool registered = [] {
  // Per operation, the strictest-choice draw is registered for whole numbers, integers, fractions
  // and decimals, 16 cases in all.
  for (const auto& [name, operation] : kOperations) {
    // Pointers to each family's rules are copied into the lambdas so one loop can walk both
    // families.
    for (const auto& [family, rules] :
         {std::pair<const char*, const DigitFamilyRules*>{"whole", &wholeNumberRules()},
          {"integer", &integerRules()}}) {
      benchmark::RegisterBenchmark((std::string("Draw99Chosen/") + family + "/" + name).c_str(),
                                   [rules = rules, operation = operation](benchmark::State& s) {
                                     drawChosenDigitSheet(s, *rules, operation);
                                   });
    }
    benchmark::RegisterBenchmark(
        (std::string("Draw99Chosen/fraction/") + name).c_str(),
        [operation = operation](benchmark::State& s) { drawChosenFractionSheet(s, operation); });
    benchmark::RegisterBenchmark(
        (std::string("Draw99Chosen/decimal/") + name).c_str(),
        [operation = operation](benchmark::State& s) { drawChosenDecimalSheet(s, operation); });
  }
  // The plain cases follow: 16 Draw99 and Print99 cases for the two digit families, then 16 for
  // fractions and decimals, 48 registrations in total.
  registerDigitFamily("whole", wholeNumberRules());
  registerDigitFamily("integer", integerRules());
  for (const auto& [name, operation] : kOperations) {
    benchmark::RegisterBenchmark(
        (std::string("Draw99/fraction/") + name).c_str(),
        [operation = operation](benchmark::State& s) { drawFractionSheet(s, operation); });
    benchmark::RegisterBenchmark(
        (std::string("Print99/fraction/") + name).c_str(),
        [operation = operation](benchmark::State& s) { printFractionSheetBytes(s, operation); });
    benchmark::RegisterBenchmark(
        (std::string("Draw99/decimal/") + name).c_str(),
        [operation = operation](benchmark::State& s) { drawDecimalSheet(s, operation); });
    benchmark::RegisterBenchmark(
        (std::string("Print99/decimal/") + name).c_str(),
        [operation = operation](benchmark::State& s) { printDecimalSheetBytes(s, operation); });
  }
  return true;
}();

}  // namespace
}  // namespace tabulon
