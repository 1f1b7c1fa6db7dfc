// The batch command line of any arguments (the input split at NUL bytes, after
// "tabulon sheet"): it never fails; it ends in exactly one of a command, help text, or
// exit status 2 with one line of error; and a command it gives asks only for what the
// dialogue would take, with a printer and paper it knows.
//   "whole\0add\0--count\0012"  -> a command for 12 whole-number additions
//   "whole\0add\0--count\0007"  -> status 2, "tabulon sheet: --count takes a multiple ..."

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "devices/number.hpp"
#include "property.hpp"
#include "shell/options.hpp"

namespace tabulon::fuzz {
namespace {

constexpr std::size_t kMostArguments = 40;

// A maximum or a count as the dialogue would type it: a plain decimal number.
double typedValue(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

void checkCommand(const Options& options, const std::string& context) {
  expectProperty(options.batch.has_value(), "a command after sheet is batch mode", context);
  const BatchRequest& r = *options.batch;
  const int kind = static_cast<int>(r.kind);
  expectProperty(kind >= 0 && kind <= 3, "a known kind of sheet", context);
  expectProperty(isArithmetic(r.operation), "one of the four operations", context);
  if (r.kind != SheetKind::Fraction) {
    const int lowest = r.kind == SheetKind::Integer ? 1 : 2;
    const int highest = r.kind == SheetKind::Decimal && r.places == 3 ? 3 : 4;
    expectProperty(r.firstDigits >= lowest && r.firstDigits <= highest,
                   "the first number's digits are in the dialogue's range", context);
    expectProperty(r.secondDigits >= 1 && r.secondDigits <= r.firstDigits,
                   "the second number has no more digits than the first", context);
  }
  if (r.kind == SheetKind::Decimal) {
    expectProperty(r.places >= 1 && r.places <= 3, "1 to 3 decimal places", context);
  }
  if (r.kind == SheetKind::Fraction) {
    const double d = typedValue(r.maxDenominator);
    const double n = typedValue(r.maxNumerator);
    expectProperty(d >= 10 && d <= 50, "the largest denominator is 10 to 50", context);
    expectProperty(n >= 10 && n <= d, "the largest numerator is 10 to the denominator", context);
  }
  const double count = typedValue(r.count);
  expectProperty(count >= 3 && count <= 99 && toWhole(count) % 3 == 0,
                 "the count is a multiple of 3 from 3 to 99", context);
  expectProperty(r.sheets >= 1 && r.sheets <= 1000, "1 to 1000 sheets", context);
  expectProperty(options.seedGiven || r.seed == 0, "no seed unless one was given", context);
  expectProperty(options.printer.text.find(':') != std::string::npos ||
                     options.printer.text == "pdf" || options.printer.text == "lp",
                 "a printer the program knows", context);
}

}  // namespace
}  // namespace tabulon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tabulon;
  using fuzz::expectProperty;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments = {"tabulon", "sheet"};
  std::size_t start = 0;
  while (start < input.size() && arguments.size() < fuzz::kMostArguments) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    arguments.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> argv;
  std::string context = "arguments";
  for (const auto& a : arguments) {
    argv.push_back(a.c_str());
    context += " " + fuzz::shown(a);
  }
  argv.push_back(nullptr);

  const ParsedCommandLine parsed =
      parseCommandLine(static_cast<int>(arguments.size()), argv.data());
  context += "\n  -> status " + std::to_string(parsed.exitStatus) + ", error " +
             fuzz::shown(parsed.error) + ", output of " + std::to_string(parsed.output.size()) +
             " bytes" + (parsed.options ? ", a command" : "");
  if (parsed.options) {
    expectProperty(parsed.exitStatus == 0 && parsed.error.empty() && parsed.output.empty(),
                   "a command comes alone", context);
    fuzz::checkCommand(*parsed.options, context);
  } else if (parsed.exitStatus == 2) {
    expectProperty(parsed.output.empty(), "an error comes without help", context);
    expectProperty(parsed.error.rfind("tabulon sheet: ", 0) == 0 &&
                       parsed.error.size() > std::string_view("tabulon sheet: ").size(),
                   "an error names the command and says what is wrong", context);
    expectProperty(parsed.error.find_first_of("\r\n") == std::string::npos, "an error is one line",
                   context);
  } else {
    expectProperty(parsed.exitStatus == 0 && parsed.error.empty() && !parsed.output.empty(),
                   "without a command or an error there is help", context);
  }
  return 0;
}
