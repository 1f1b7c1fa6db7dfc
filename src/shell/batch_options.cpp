#include "shell/batch_options.hpp"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "devices/keyboard.hpp"
#include "families/family_rules.hpp"
#include "worksheet/operands.hpp"

namespace tabulon {
namespace {

struct RangeError {
  OptionRefusal refusal;
};

// How many sheets one set may hold: one a sheet number ("1 to 1000").
std::string sheetsRange() {
  return "1 to " + std::to_string(kSheetNumbers);
}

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

// A typed number as the dialogue would read it, for the fraction maxima and the count
// (12.5 is a maximum the dialogue takes). The dialogue's line takes at most
// Keyboard::kMaxLineLength characters: a longer text is no number in range, whatever it says.
double typedAnswer(const std::string& text, const std::string& name) {
  if (text.size() > Keyboard::kMaxLineLength) return std::numeric_limits<double>::quiet_NaN();
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw RangeError{optionTakes(name, "a number, not '" + text + "'")};
  }
  return value;
}

// A count typed as plain decimal digits; anything else is named as such.
int wholeNumberOf(const std::string& text, const std::string& name) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw RangeError{optionTakes(name, "a whole number, not '" + text + "'")};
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
    throw RangeError{optionTakes("digits", "two digit counts such as 2,1, not '" + digits + "'")};
  }
  r.firstDigits = first[0] - '0';
  r.secondDigits = second[0] - '0';
}

// "--count takes a multiple of 3 from 3 to 99"; the digits name the number they count, and a
// range that depends on another answer gives its rule too ("the first number has 2 to 3
// digits (2 to 4, or 2 to 3 with 3 places)").
OptionRefusal rangeRefusal(const Question& question, const BadAnswer& bad,
                           const std::string& digitsText) {
  const std::string rule =
      question.rule == bad.rangeWords ? "" : " (" + std::string(question.rule) + ")";
  const auto digits = [&](const char* which) {
    const std::string words =
        std::string("the ") + which + " number has " + bad.rangeWords + " digits" + rule;
    return OptionRefusal{"--digits " + digitsText + ": " + words, "digits", words};
  };
  switch (bad.id) {
    case QuestionId::FirstDigits:
      return digits("first");
    case QuestionId::SecondDigits:
      return digits("second");
    default:
      return optionTakes(std::string(bad.option), bad.rangeWords + rule);
  }
}

// Every answer checked against the family's own questions, as its dialogue checks them.
void checkRequest(const BatchRequest& r, const std::string& digitsText) {
  const FamilyQuestions& questions = questionsOf(familyOf(r.kind));
  SheetAnswers answers;
  answers.places = r.places;
  answers.firstDigits = r.firstDigits;
  answers.secondDigits = r.secondDigits;
  for (const Question& question : questions.questions) {
    if (question.id == QuestionId::MaxDenominator) {
      answers.maxDenominator = typedAnswer(r.maxDenominator, "max-denominator");
    } else if (question.id == QuestionId::MaxNumerator) {
      answers.maxNumerator = typedAnswer(r.maxNumerator, "max-numerator");
    } else if (question.id == QuestionId::Count) {
      answers.count = typedAnswer(r.count, "count");
    }
  }
  if (const std::optional<BadAnswer> bad = questions.firstBadAnswer(answers)) {
    throw RangeError{rangeRefusal(questions.question(bad->id), *bad, digitsText)};
  }
  if (r.sheets < 1 || r.sheets > kSheetNumbers) {
    throw RangeError{
        optionTakes("sheets", sheetsRange() + " (every sheet of a set has its own number)")};
  }
}

// The rule of one question of every family that asks it, for a help text:
// "whole 2 to 4, integer 1 to 4, decimal 2 to 4, or 2 to 3 with 3 places".
std::string rulesOf(QuestionId id) {
  std::string text;
  for (const auto& [word, kind] : kKinds) {
    const FamilyQuestions& questions = questionsOf(familyOf(kind));
    for (const Question& question : questions.questions) {
      if (question.id != id) continue;
      text += (text.empty() ? "" : "; ") + word + " " + std::string(question.rule);
    }
  }
  return text;
}

// The rule of a question every family that asks it asks alike: "a multiple of 3 from 3 to 99".
std::string ruleOf(QuestionId id) {
  for (const auto& [word, kind] : kKinds) {
    for (const Question& question : questionsOf(familyOf(kind)).questions) {
      if (question.id == id) return std::string(question.rule);
    }
  }
  return {};
}

// OPERATION: one operation, or a list of them for a mixed sheet ("add,subtract").
void addOperationsArgument(CLI::App& sheet, SheetArguments& arguments) {
  sheet
      .add_option("OPERATION", arguments.operations,
                  wordList(kOperations) + ", or several as add,subtract for a mixed sheet")
      ->required()
      ->check(CLI::Validator(
          [](std::string& text) { return badOperationWord(text).value_or(std::string()); }, ""))
      ->type_name("OPERATION");
}

// The problem choices, from their table: a switch sets its text to "on".
void addProblemChoiceOptions(CLI::App& sheet, SheetArguments& arguments) {
  const auto& options = problemChoiceOptions();
  for (std::size_t i = 0; i < options.size(); ++i) {
    const ProblemChoiceOption& option = options[i];
    const std::string name = "--" + std::string(option.option);
    const std::string help = std::string(option.help) + "; for " + std::string(option.fitsWords);
    std::string& typed = arguments.choices[i];
    if (option.typeName.empty()) {
      sheet
          .add_flag_callback(
              name, [&typed] { typed = "on"; }, help)
          ->group("Problem choices");
    } else {
      sheet.add_option(name, typed, help)
          ->type_name(std::string(option.typeName))
          ->group("Problem choices");
    }
  }
}

}  // namespace

Family familyOf(SheetKind kind) {
  switch (kind) {
    case SheetKind::Whole:
      return Family::Whole;
    case SheetKind::Integer:
      return Family::Integer;
    case SheetKind::Decimal:
      return Family::Decimal;
    case SheetKind::Fraction:
      break;
  }
  return Family::Fraction;
}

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
  addOperationsArgument(*sheet, arguments);
  sheet
      ->add_option("--digits", arguments.digits,
                   "digits of the first and second number, A,B (" +
                       rulesOf(QuestionId::FirstDigits) + "; B " +
                       ruleOf(QuestionId::SecondDigits) + ")")
      ->capture_default_str()
      ->type_name("A,B");
  sheet->add_option("--places", arguments.places, "decimal places, " + ruleOf(QuestionId::Places))
      ->capture_default_str()
      ->type_name("P");
  sheet
      ->add_option(
          "--max-denominator", r.maxDenominator,
          "fractions: denominators below D, for D from " + ruleOf(QuestionId::MaxDenominator))
      ->capture_default_str()
      ->type_name("D");
  sheet
      ->add_option("--max-numerator", r.maxNumerator,
                   "fractions: numerators below N, for N from " + ruleOf(QuestionId::MaxNumerator))
      ->capture_default_str()
      ->type_name("N");
  sheet
      ->add_option("--count", r.count,
                   "problems on a sheet, " + ruleOf(QuestionId::Count) +
                       "; a count such as 12.5 or 98.6 is rounded as the dialogue rounds it (to "
                       "12, to 99)")
      ->capture_default_str()
      ->type_name("N");
  sheet
      ->add_option("--sheets", arguments.sheets,
                   "sheets to make, " + sheetsRange() + ", each with its own seed and number")
      ->capture_default_str()
      ->type_name("K");
  addProblemChoiceOptions(*sheet, arguments);
  return sheet;
}

std::optional<OptionRefusal> readSheetArguments(SheetArguments& arguments) {
  BatchRequest& r = arguments.request;
  try {
    readDigits(r, arguments.digits);
    // Every value is held to the dialogue's line, as the count is: a longer one is out of range.
    const auto held = [](const std::string& text) {
      return text.size() <= Keyboard::kMaxLineLength;
    };
    r.places = held(arguments.places) ? wholeNumberOf(arguments.places, "places") : -1;
    r.sheets = held(arguments.sheets) ? wholeNumberOf(arguments.sheets, "sheets") : 0;
    checkRequest(r, arguments.digits);
  } catch (const RangeError& e) {
    return e.refusal;
  }
  return readProblemChoices(arguments.choices, arguments.operations, r);
}

}  // namespace tabulon
