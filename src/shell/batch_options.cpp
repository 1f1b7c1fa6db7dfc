#include "shell/batch_options.hpp"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <utility>
#include <vector>

#include "devices/keyboard.hpp"
#include "devices/number.hpp"

namespace tabulon {
namespace {

struct RangeError {
  std::string message;
};

template <typename Enum>
using Words = std::vector<std::pair<std::string, Enum>>;

const Words<SheetKind> kKinds = {{"whole", SheetKind::Whole},
                                 {"integer", SheetKind::Integer},
                                 {"decimal", SheetKind::Decimal},
                                 {"fraction", SheetKind::Fraction}};
const Words<Operation> kOperations = {{"add", Operation::Add},
                                      {"subtract", Operation::Subtract},
                                      {"multiply", Operation::Multiply},
                                      {"divide", Operation::Divide}};

// "whole, integer, decimal or fraction"
template <typename Enum>
std::string wordList(const Words<Enum>& words) {
  std::string list;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) list += i + 1 == words.size() ? " or " : ", ";
    list += words[i].first;
  }
  return list;
}

// CLI11 maps the word to its enum. Its CheckedTransformer would also let the enum's own
// number through ("0" for whole) and name the numbers when it refuses a word; neither is
// for the user, so only the words reach it and a refusal lists the words.
template <typename Enum>
CLI::Validator wordOf(const Words<Enum>& words) {
  const CLI::CheckedTransformer mapping(words);
  const std::string list = wordList(words);
  return CLI::Validator(
      [mapping, words, list](std::string& text) {
        for (const auto& word : words) {
          if (word.first == text) return mapping(text);
        }
        return list + ", not '" + text + "'";
      },
      "");
}

// A typed number as the dialogue would read it, for the ranges of the fraction maxima and
// the count (12.5 is a maximum the dialogue takes). The dialogue's line takes at most
// Keyboard::kMaxLineLength characters: a longer text is outside the range whatever it says.
double numberOf(const std::string& text, const std::string& option, const std::string& range) {
  if (text.size() > Keyboard::kMaxLineLength) throw RangeError{range};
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

// "2,1" -> 2 and 1: two single digits.
void readDigits(BatchRequest& r, const std::string& digits) {
  const auto comma = digits.find(',');
  const std::string first = digits.substr(0, comma);
  const std::string second = comma == std::string::npos ? "" : digits.substr(comma + 1);
  if (first.size() != 1 || second.size() != 1 ||
      !std::isdigit(static_cast<unsigned char>(first[0])) ||
      !std::isdigit(static_cast<unsigned char>(second[0]))) {
    throw RangeError{"--digits takes two digit counts such as 2,1, not '" + digits + "'"};
  }
  r.firstDigits = first[0] - '0';
  r.secondDigits = second[0] - '0';
}

// Every range batch mode checks, each as the family's dialogue has it.
void checkRequest(const BatchRequest& r, const std::string& digitsText) {
  if (r.kind != SheetKind::Fraction) {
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
    const std::string dRange = "--max-denominator takes 10 to 50";
    const double d = numberOf(r.maxDenominator, "--max-denominator", dRange);
    if (!(d >= 10 && d <= 50)) throw RangeError{dRange};
    const std::string nRange =
        "--max-numerator takes 10 to the largest denominator (" + r.maxDenominator + ")";
    const double n = numberOf(r.maxNumerator, "--max-numerator", nRange);
    if (!(n >= 10 && n <= d)) throw RangeError{nRange};
  }
  const std::string countRange = "--count takes a multiple of 3 from 3 to 99";
  const double count = numberOf(r.count, "--count", countRange);
  if (!(count >= 3 && count <= 99) || toWhole(count) % 3 != 0) throw RangeError{countRange};
  if (r.sheets < 1 || r.sheets > 1000) {
    throw RangeError{"--sheets takes 1 to 1000 (every sheet of a set has its own number)"};
  }
}

}  // namespace

CLI::App* addSheetCommand(CLI::App& app, SheetArguments& arguments) {
  CLI::App* sheet = app.add_subcommand(
      "sheet", "Makes sheets without the screen: a worksheet and its answer key each.");
  // --printer, --paper and --seed belong to the program and are taken here too.
  sheet->fallthrough();
  BatchRequest& r = arguments.request;
  sheet->add_option("KIND", r.kind, wordList(kKinds))
      ->required()
      ->transform(wordOf(kKinds))
      ->type_name("KIND");
  sheet->add_option("OPERATION", r.operation, wordList(kOperations))
      ->required()
      ->transform(wordOf(kOperations))
      ->type_name("OPERATION");
  sheet
      ->add_option("--digits", arguments.digits,
                   "digits of the first and second number, A,B (whole 2-4, integer 1-4, decimal "
                   "2-4 or 2-3 with 3 places; B from 1 to A)")
      ->capture_default_str()
      ->type_name("A,B");
  sheet->add_option("--places", arguments.places, "decimal places, 1 to 3")
      ->capture_default_str()
      ->type_name("P");
  sheet
      ->add_option("--max-denominator", r.maxDenominator,
                   "fractions: denominators below D, for D from 10 to 50")
      ->capture_default_str()
      ->type_name("D");
  sheet
      ->add_option("--max-numerator", r.maxNumerator,
                   "fractions: numerators below N, for N from 10 to D")
      ->capture_default_str()
      ->type_name("N");
  sheet
      ->add_option("--count", r.count,
                   "problems on a sheet, a multiple of 3 from 3 to 99; a count such as 12.5 or "
                   "98.6 is rounded as the dialogue rounds it (to 12, to 99)")
      ->capture_default_str()
      ->type_name("N");
  sheet
      ->add_option("--sheets", arguments.sheets,
                   "sheets to make, 1 to 1000, each with its own seed and number")
      ->capture_default_str()
      ->type_name("K");
  return sheet;
}

std::optional<std::string> readSheetArguments(SheetArguments& arguments) {
  BatchRequest& r = arguments.request;
  try {
    readDigits(r, arguments.digits);
    r.places = wholeNumberOf(arguments.places, "--places");
    r.sheets = wholeNumberOf(arguments.sheets, "--sheets");
    checkRequest(r, arguments.digits);
  } catch (const RangeError& e) {
    return e.message;
  }
  return std::nullopt;
}

}  // namespace tabulon
