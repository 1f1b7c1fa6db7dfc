#include "shell/batch_options.hpp"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <map>

#include "devices/number.hpp"
#include "shell/one_line.hpp"
#include "shell/seed_text.hpp"

namespace tabulon {
namespace {

struct RangeError {
  std::string message;
};

// A typed number as the dialogue would read it, for the ranges of the fraction maxima and
// the count (12.5 is a maximum the dialogue takes).
double numberOf(const std::string& text, const std::string& option) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw RangeError{option + " takes a number, not '" + text + "'"};
  }
  return value;
}

// A count typed as plain decimal digits; anything else is named as such.
int wholeNumberOf(const std::string& text, const std::string& option) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw RangeError{option + " takes a whole number, not '" + text + "'"};
  }
  return value;
}

void checkRequest(const BatchRequest& r, const std::string& digitsText) {
  const bool usesDigits = r.kind != SheetKind::Fraction;
  if (usesDigits) {
    const int lowest = r.kind == SheetKind::Integer ? 1 : 2;
    const int highest = r.kind == SheetKind::Decimal && r.places == 3 ? 3 : 4;
    if (r.firstDigits < lowest || r.firstDigits > highest) {
      throw RangeError{"--digits " + digitsText + ": the first number has " +
                       std::to_string(lowest) + " to " + std::to_string(highest) + " digits" +
                       (r.kind == SheetKind::Decimal && r.places == 3 ? " with 3 places" : "")};
    }
    if (r.secondDigits < 1 || r.secondDigits > r.firstDigits) {
      throw RangeError{"--digits " + digitsText + ": the second number has 1 to " +
                       std::to_string(r.firstDigits) + " digits"};
    }
  }
  if (r.kind == SheetKind::Decimal && (r.places < 1 || r.places > 3)) {
    throw RangeError{"--places takes 1 to 3"};
  }
  if (r.kind == SheetKind::Fraction) {
    const double d = numberOf(r.maxDenominator, "--max-denominator");
    if (!(d >= 10 && d <= 50)) throw RangeError{"--max-denominator takes 10 to 50"};
    const double n = numberOf(r.maxNumerator, "--max-numerator");
    if (!(n >= 10 && n <= d)) {
      throw RangeError{"--max-numerator takes 10 to the largest denominator (" + r.maxDenominator +
                       ")"};
    }
  }
  const double count = numberOf(r.count, "--count");
  if (!(count >= 3 && count <= 99) || toWhole(count) % 3 != 0) {
    throw RangeError{"--count takes a multiple of 3 from 3 to 99"};
  }
  if (r.sheets < 1 || r.sheets > 1000) {
    throw RangeError{"--sheets takes 1 to 1000 (every sheet of a set has its own number)"};
  }
}

}  // namespace

ParsedBatchLine parseBatchCommandLine(int argc, const char* const* argv) {
  CLI::App app{"Makes sheets without the screen: a worksheet and its answer key each.",
               "tabulon sheet"};
  const std::map<std::string, SheetKind> kinds = {{"whole", SheetKind::Whole},
                                                  {"integer", SheetKind::Integer},
                                                  {"decimal", SheetKind::Decimal},
                                                  {"fraction", SheetKind::Fraction}};
  const std::map<std::string, Operation> operations = {{"add", Operation::Add},
                                                       {"subtract", Operation::Subtract},
                                                       {"multiply", Operation::Multiply},
                                                       {"divide", Operation::Divide}};
  BatchCommand command;
  BatchRequest& r = command.request;
  std::string digits = "2,1";
  std::optional<std::string> seedText;
  std::optional<std::string> printer;
  std::optional<std::string> paper;
  std::string sheets = std::to_string(r.sheets);
  std::string places = std::to_string(r.places);
  std::string kind;
  std::string operation;
  app.add_option("KIND", kind, "whole, integer, decimal or fraction")
      ->required()
      ->check(CLI::IsMember({"whole", "integer", "decimal", "fraction"}));
  app.add_option("OPERATION", operation, "add, subtract, multiply or divide")
      ->required()
      ->check(CLI::IsMember({"add", "subtract", "multiply", "divide"}));
  app.add_option("--digits", digits,
                 "digits of the first and second number, A,B (whole 2-4, integer 1-4, decimal "
                 "2-4 or 2-3 with 3 places; B from 1 to A)")
      ->capture_default_str()
      ->type_name("A,B");
  app.add_option("--places", places, "decimal places, 1 to 3")
      ->capture_default_str()
      ->type_name("P");
  app.add_option("--max-denominator", r.maxDenominator, "fractions: largest denominator, 10 to 50")
      ->capture_default_str()
      ->type_name("D");
  app.add_option("--max-numerator", r.maxNumerator,
                 "fractions: largest numerator, 10 to the largest denominator")
      ->capture_default_str()
      ->type_name("N");
  app.add_option("--count", r.count, "problems on a sheet, a multiple of 3 from 3 to 99")
      ->capture_default_str()
      ->type_name("N");
  app.add_option("--sheets", sheets, "sheets to make, 1 to 1000, each with its own seed and number")
      ->capture_default_str()
      ->type_name("K");
  app.add_option("--seed", seedText, "seed of the first sheet (default: from the clock)")
      ->type_name("S");
  app.add_option("--printer", printer, "where the sheets go (see tabulon --help)")
      ->type_name("DEST");
  app.add_option("--paper", paper, "letter or a4")->type_name("letter|a4");

  ParsedBatchLine result;
  try {
    app.parse(argc - 1, argv + 1);
  } catch (const CLI::CallForHelp&) {
    result.output = app.help();
    return result;
  } catch (const CLI::ParseError& e) {
    result.exitStatus = 2;
    result.error = oneLine(std::string("tabulon sheet: ") + e.what());
    return result;
  }
  r.kind = kinds.at(kind);
  r.operation = operations.at(operation);
  try {
    const auto comma = digits.find(',');
    const std::string first = digits.substr(0, comma);
    const std::string second = comma == std::string::npos ? "" : digits.substr(comma + 1);
    if (first.size() != 1 || second.size() != 1 ||
        !std::isdigit(static_cast<unsigned char>(first[0])) ||
        !std::isdigit(static_cast<unsigned char>(second[0]))) {
      throw RangeError{"--digits takes two digit counts such as 2,1, not '" + digits + "'"};
    }
    r.places = wholeNumberOf(places, "--places");
    r.sheets = wholeNumberOf(sheets, "--sheets");
    r.firstDigits = first[0] - '0';
    r.secondDigits = second[0] - '0';
    checkRequest(r, digits);
  } catch (const RangeError& e) {
    result.exitStatus = 2;
    result.error = oneLine("tabulon sheet: " + e.message);
    return result;
  }
  if (seedText) {
    const std::optional<std::uint64_t> seed = seedValue(*seedText);
    if (!seed) {
      result.exitStatus = 2;
      result.error = oneLine("tabulon sheet: --seed takes " + std::string(kSeedRange) + ", not '" +
                             *seedText + "'");
      return result;
    }
    command.seedGiven = true;
    r.seed = *seed;
  }
  command.printer = printer;
  command.paper = paper;
  result.command = command;
  return result;
}

}  // namespace tabulon
