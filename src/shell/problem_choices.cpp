/*
 * Reads and checks the batch sheet's problem choices, and writes the keywords that record them.
 * problemChoiceOptions is the table of choice options, and readProblemChoices reads typed[i]
 * against its i-th entry, so the two must keep the same order. readProblemChoices turns the
 * comma-separated operations into a list and checks the mix. It then checks that each choice fits
 * the sheet kind and at least one operation, stores the choices, and tests with a sample whether
 * enough different problems exist. The helpers throw OptionRefusal, and readProblemChoices catches
 * it and returns it as a value. choicesText and sheetKeywords turn the stored choices back into
 * words.
 */
#include "shell/problem_choices.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "devices/number.hpp"
#include "worksheet/chosen_fractions.hpp"
#include "worksheet/chosen_numbers.hpp"

namespace tabulon {
namespace {

// The largest table tablesOf accepts. The smallest is 1.
constexpr int kLargestTable = 12;

bool numbers(SheetKind kind) {
  return kind != SheetKind::Fraction;
}

bool addOrSubtract(Operation op) {
  return op == Operation::Add || op == Operation::Subtract;
}

bool multiplyOrDivide(Operation op) {
  return op == Operation::Multiply || op == Operation::Divide;
}

bool wholeOrInteger(SheetKind kind) {
  return kind == SheetKind::Whole || kind == SheetKind::Integer;
}

const std::vector<std::pair<std::string, Operation>> kOperationWords = {
    {"add", Operation::Add},
    {"subtract", Operation::Subtract},
    {"multiply", Operation::Multiply},
    {"divide", Operation::Divide}};

// Always gives at least one part. "" gives {""}, "a,,b" gives {"a","","b"}, and a trailing
// separator adds an empty last part.
std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

// The whole text must be read, so "3x" is refused. Empty text and values too big for an int are
// refused as well.
std::optional<int> smallNumber(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
  return value;
}

// "2,5,10", "1-12", "2-5,10": tables 1 to 12, each once, ascending.
std::optional<std::vector<int>> tablesOf(std::string text) {
  // "2, 5, 10" as a teacher may type it.
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  std::vector<int> tables;
  // For example, "2-5,10" splits into "2-5" and "10". "2-5" pushes 2 to 5, and "10" has one end,
  // so from and to are both 10. Sorting and unique then give 2,3,4,5,10. "1-2-3", "5-2", "0" and
  // an empty item are all refused.
  for (const std::string& item : splitAt(text, ',')) {
    const std::vector<std::string> ends = splitAt(item, '-');
    if (ends.size() > 2) return std::nullopt;
    const std::optional<int> from = smallNumber(ends.front());
    const std::optional<int> to = smallNumber(ends.back());
    if (!from || !to || *from < 1 || *to > kLargestTable || *from > *to) return std::nullopt;
    for (int table = *from; table <= *to; ++table) tables.push_back(table);
  }
  std::sort(tables.begin(), tables.end());
  tables.erase(std::unique(tables.begin(), tables.end()), tables.end());
  return tables;
}

std::string operationWord(Operation op) {
  for (const auto& [word, operation] : kOperationWords) {
    if (operation == op) return word;
  }
  return {};
}

using Refusal = OptionRefusal;

// The typed word of a choice that takes words, as its index in the option's list.
std::size_t wordIndex(const ProblemChoiceOption& option, const std::string& text) {
  // Matching is exact. On a miss, the list is joined as "none, some or any", giving for example
  // "--regroup takes none, some or any, not 'maybe'".
  for (std::size_t i = 0; i < option.words.size(); ++i) {
    if (option.words[i].word == text) return i;
  }
  std::string list;
  for (std::size_t i = 0; i < option.words.size(); ++i) {
    if (i > 0) list += i + 1 == option.words.size() ? " or " : ", ";
    list += option.words[i].word;
  }
  throw Refusal{optionTakes(std::string(option.option), list + ", not '" + text + "'")};
}

void setChoice(const ProblemChoiceOption& option, const std::string& text,
               ProblemChoices& choices) {
  const std::string_view name = option.option;
  // The flag choices ignore text. Only the word and list choices read it.
  if (name == "exact-digits") {
    choices.exactDigits = true;
  } else if (name == "sensible") {
    choices.sensible = true;
  } else if (name == "proper") {
    choices.properOnly = true;
  } else if (name == "regroup") {
    // The array order must match this option's words in problemChoiceOptions, because wordIndex's
    // position picks the value.
    choices.regroup =
        std::array{Regroup::None, Regroup::Some, Regroup::Any}[wordIndex(option, text)];
  } else if (name == "remainders") {
    choices.remainders =
        std::array{Remainders::None, Remainders::Always, Remainders::Any}[wordIndex(option, text)];
  } else if (name == "denominators") {
    choices.denominators = std::array{Denominators::Like, Denominators::Unlike,
                                      Denominators::Any}[wordIndex(option, text)];
  } else if (name == "tables") {
    const auto tables = tablesOf(text);
    if (!tables) {
      throw Refusal{
          optionTakes("tables", "tables from 1 to 12, as 2,5,10 or 1-12, not '" + text + "'")};
    }
    choices.tables = *tables;
  }
}

// A mixed sheet mixes what can share one page: problems stacked alike, or fractions.
void checkMix(SheetKind kind, const std::vector<Operation>& operations) {
  // A single operation always passes. Any operation named twice is refused, as in "add,add", for
  // every kind. Fractions may then mix freely.
  if (operations.size() < 2) return;
  for (std::size_t i = 0; i < operations.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (operations[i] == operations[j]) {
        throw Refusal{"OPERATION names " + operationWord(operations[i]) + " twice"};
      }
    }
  }
  if (kind == SheetKind::Fraction) return;
  const bool division =
      std::find(operations.begin(), operations.end(), Operation::Divide) != operations.end();
  if (division) {
    // Whole and integer sheets may mix add, subtract and multiply, but never divide.
    throw Refusal{
        "OPERATION: divide makes a sheet of its own (long division does not share a "
        "page with stacked problems); mix add, subtract and multiply"};
  }
  const bool stackedAlike = std::all_of(operations.begin(), operations.end(), addOrSubtract);
  // Decimal sheets may mix only add and subtract.
  if (kind == SheetKind::Decimal && !stackedAlike) {
    throw Refusal{"OPERATION: decimal sheets mix add and subtract only"};
  }
}

// The size questions of the request, as typed, for a message naming what to change.
std::string sizeWords(const BatchRequest& r) {
  const std::vector<Operation>& ops = r.choices.operations;
  // Only when every operation multiplies or divides do the tables set the size. Otherwise the size
  // options are named. For example, a whole sheet with digits 3 and 2 gives "--digits 3,2".
  if (!r.choices.tables.empty() && std::all_of(ops.begin(), ops.end(), multiplyOrDivide)) {
    return "the tables";
  }
  switch (r.kind) {
    case SheetKind::Fraction:
      return "--max-denominator " + r.maxDenominator + " --max-numerator " + r.maxNumerator;
    case SheetKind::Decimal:
      return "--places " + std::to_string(r.places) + " --digits " + std::to_string(r.firstDigits) +
             "," + std::to_string(r.secondDigits);
    default:
      return "--digits " + std::to_string(r.firstDigits) + "," + std::to_string(r.secondDigits);
  }
}

// The typed count is read as a double and made whole by toWhole.
int drawnCount(const std::string& typed) {
  double value = 0;
  std::from_chars(typed.data(), typed.data() + typed.size(), value);
  return toWhole(value);
}

// Whether the sheet's count of different problems can be met, from a fixed sample.
void checkEnough(const BatchRequest& r, const std::string& given) {
  const ProblemChoices& choices = r.choices;
  const int wanted = drawnCount(r.count);
  int found = 0;
  if (r.kind == SheetKind::Fraction) {
    const FractionSheetAsked asked{r.operation, std::stod(r.maxDenominator),
                                   std::stod(r.maxNumerator)};
    found = differentFractionProblems(asked, choices, wanted);
  } else {
    const ChosenKind kind = r.kind == SheetKind::Whole     ? ChosenKind::Whole
                            : r.kind == SheetKind::Integer ? ChosenKind::Integer
                                                           : ChosenKind::Decimal;
    const NumberSheetAsked asked{kind, r.operation, r.firstDigits, r.secondDigits,
                                 r.kind == SheetKind::Decimal ? r.places : 0};
    found = differentProblems(asked, choices, wanted);
  }
  if (found >= wanted) return;
  const std::string size = sizeWords(r);
  const std::string these = size == "the tables" ? given.substr(1) : size + given;
  // No problem at all gets its own line, which does not mention the count.
  if (found == 0) {
    throw Refusal{"no problem meets " + these + ": change one of them"};
  }
  const std::string only = "only " + std::to_string(found) + " different problems meet ";
  // The line names --count for the terminal. The words for the form speak of "these choices" and
  // name no option.
  throw Refusal{"--count " + r.count + ": " + only + these +
                    "; ask for fewer problems or change one of those",
                "count", only + "these choices; ask for fewer problems or change a choice"};
}

}  // namespace

// The order of the entries is the order of TypedChoices. In each list of words, the last one means
// "as drawn", and readProblemChoices treats it as no choice.
const std::vector<ProblemChoiceOption>& problemChoiceOptions() {
  static const std::vector<ProblemChoiceOption> options = {
      {"exact-digits",
       "",
       "every number has exactly the digits asked (no 42 or 7 on a 3-digit sheet)",
       "Exact number of digits",
       "no 42 or 7 on a 3-digit sheet",
       {},
       "whole numbers, integers and decimals",
       [](SheetKind kind, Operation) { return numbers(kind); }},
      {"sensible",
       "",
       "no multiplier or divisor of 0 or 1, no dividend smaller than its divisor, no "
       "problem twice (on with every other choice)",
       "Sensible problems",
       "no \u00d7 1 or \u00f7 1, no dividend smaller than its divisor, no problem twice",
       {},
       "every kind of sheet",
       [](SheetKind, Operation) { return true; }},
      {"regroup",
       "none|some|any",
       "carrying and borrowing: in no column, in at least one, or as drawn",
       "Carrying and borrowing",
       "",
       {{"none", "No carrying or borrowing"},
        {"some", "Some carrying or borrowing"},
        {"any", "Carrying and borrowing as they come"}},
       "addition and subtraction of whole numbers, integers and decimals",
       [](SheetKind kind, Operation op) { return numbers(kind) && addOrSubtract(op); }},
      {"tables",
       "LIST",
       "times tables, as 2,5,10 or 1-12: their multiplication and division facts, the other "
       "factor 1 to 12 (in place of --digits)",
       "Times tables",
       "as 2, 5, 10 or 1-12; the other factor 1 to 12 (the tables set the digits)",
       {},
       "multiplication and division of whole numbers and integers",
       [](SheetKind kind, Operation op) { return wholeOrInteger(kind) && multiplyOrDivide(op); }},
      {"remainders",
       "none|always|any",
       "division with no remainder, always one, or as drawn",
       "Remainders",
       "",
       {{"none", "No remainders"},
        {"always", "Always a remainder"},
        {"any", "Remainders as they come"}},
       "division of whole numbers and integers",
       [](SheetKind kind, Operation op) {
         return wholeOrInteger(kind) && op == Operation::Divide;
       }},
      {"denominators",
       "like|unlike|any",
       "fractions: both denominators alike, different, or as drawn",
       "Denominators",
       "",
       {{"like", "Like denominators"},
        {"unlike", "Unlike denominators"},
        {"any", "Denominators as they come"}},
       "fractions",
       [](SheetKind kind, Operation) { return kind == SheetKind::Fraction; }},
      {"proper",
       "",
       "fractions: proper fractions only (numerator below denominator)",
       "Proper fractions only",
       "numerator below denominator; the key also gives improper answers as mixed numbers",
       {},
       "fractions",
       [](SheetKind kind, Operation) { return kind == SheetKind::Fraction; }},
  };
  return options;
}

// Reports the first unknown word. An empty word, as from "add,", is reported as ''.
std::optional<std::string> badOperationWord(const std::string& operations) {
  for (const std::string& word : splitAt(operations, ',')) {
    const bool known = std::any_of(kOperationWords.begin(), kOperationWords.end(),
                                   [&](const auto& pair) { return pair.first == word; });
    if (!known) return "add, subtract, multiply or divide, not '" + word + "'";
  }
  return std::nullopt;
}

std::optional<OptionRefusal> readProblemChoices(const TypedChoices& typed,
                                                const std::string& operations,
                                                BatchRequest& request) {
  ProblemChoices choices;
  try {
    for (const std::string& word : splitAt(operations, ',')) {
      for (const auto& [name, op] : kOperationWords) {
        // Words not in kOperationWords add nothing here, so they must be refused before this
        // point, for example by badOperationWord.
        if (name == word) choices.operations.push_back(op);
      }
    }
    checkMix(request.kind, choices.operations);
    request.operation = choices.operations.front();
    std::string given;
    const auto& options = problemChoiceOptions();
    for (std::size_t i = 0; i < options.size(); ++i) {
      const std::string& text = typed[i];
      const ProblemChoiceOption& option = options[i];
      if (text.empty()) continue;
      // "any" is the draw as it comes: no choice at all.
      if (!option.words.empty() && text == option.words.back().word) {
        wordIndex(option, text);
        continue;
      }
      // One fitting operation is enough. On a whole sheet of "add,multiply", --regroup none fits
      // through add.
      const bool fitsOne = std::any_of(choices.operations.begin(), choices.operations.end(),
                                       [&](Operation op) { return option.fits(request.kind, op); });
      if (!fitsOne) {
        const std::string words = "goes with " + std::string(option.fitsWords);
        throw Refusal{"--" + std::string(option.option) + " " + words, std::string(option.option),
                      words};
      }
      setChoice(option, text, choices);
      // Flags add only their name, while word and list choices add their value too, as in "
      // --tables 2-5". The result is used in checkEnough's messages.
      given += " --" + std::string(option.option) + (option.typeName.empty() ? "" : " " + text);
    }
    // The order of these steps means a choice that does not fit is refused before this pair is.
    if (!choices.tables.empty() && choices.exactDigits) {
      throw Refusal{"--exact-digits goes without --tables: the tables set the numbers",
                    "exact-digits", "not with times tables: the tables set the numbers"};
    }
    // With no choice made, the operation list is cleared, sensible is not forced on, and no count
    // is checked.
    if (!choices.chosen()) {
      choices.operations.clear();
      request.choices = choices;
      return std::nullopt;
    }
    // Any other choice turns on sensible, which is why choicesText always writes "sensible".
    choices.sensible = true;
    const bool onlyFacts =
        std::all_of(choices.operations.begin(), choices.operations.end(), multiplyOrDivide);
    if (!choices.tables.empty() && onlyFacts) {
      // The tables set the numbers (up to 12 x 12 = 144): the dialogue is answered with
      // digits whose fields hold them, signs included.
      request.firstDigits = 3;
      request.secondDigits = 2;
    }
    request.choices = choices;
    // checkEnough reads request.choices, so it runs only after the choices are stored.
    checkEnough(request, given);
  } catch (const Refusal& refusal) {
    return refusal;
  }
  return std::nullopt;
}

std::string sheetKeywords(const BatchRequest& request, std::uint64_t seed) {
  // For example, seed 42 with --regroup none gives "seed 42 sensible regroup=none". With nothing
  // chosen it is just "seed 42".
  const std::string choices = choicesText(request.choices);
  return "seed " + std::to_string(seed) + (choices.empty() ? "" : " " + choices);
}

// The keywords come in a fixed order whatever was typed. "as drawn" values are left out, and a
// mixed sheet lists its operations in the order typed, as "operations=add,multiply".
std::string choicesText(const ProblemChoices& c) {
  if (!c.chosen()) return {};
  std::string text;
  const auto add = [&text](const std::string& word) { text += (text.empty() ? "" : " ") + word; };
  if (c.mixed()) {
    std::string list;
    for (Operation op : c.operations) list += (list.empty() ? "" : ",") + operationWord(op);
    add("operations=" + list);
  }
  if (c.exactDigits) add("exact-digits");
  add("sensible");
  if (c.regroup != Regroup::Any) add(c.regroup == Regroup::None ? "regroup=none" : "regroup=some");
  if (!c.tables.empty()) {
    std::string list;
    for (int t : c.tables) list += (list.empty() ? "" : ",") + std::to_string(t);
    add("tables=" + list);
  }
  if (c.remainders != Remainders::Any) {
    add(c.remainders == Remainders::None ? "remainders=none" : "remainders=always");
  }
  if (c.denominators != Denominators::Any) {
    add(c.denominators == Denominators::Like ? "denominators=like" : "denominators=unlike");
  }
  if (c.properOnly) add("proper");
  return text;
}

}  // namespace tabulon
