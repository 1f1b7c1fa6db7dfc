/*
 * Turns a web query's name and value pairs into the batch command line and lets that command
 * line's own parser check it. batchArguments screens the names (known, not repeated), turns flags
 * into bare switches and other values into single "--name=value" arguments, and ends with "--",
 * kind and operation. askForSheet parses the result through parseBatchArguments, turns a parser
 * error into a WebRefusal beside its field, and caps the number of sheets. queryWithSeed and
 * urlEncoded rebuild the query as an address with a fixed seed.
 */
#include "web/sheet_request.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "shell/one_line.hpp"
#include "shell/problem_choices.hpp"
#include "shell/sheet_choices.hpp"

namespace tabulon {
namespace {

// The parser's messages start with this, and it is cut off so the page shows only the reason.
constexpr std::string_view kParserPrefix = "tabulon sheet: ";

// The page's own switch for the draw as the original program made it: with it on, no
// problem choice reaches the batch command line.
constexpr std::string_view kFaithful = "faithful";

const ProblemChoiceOption* problemChoiceNamed(const std::string& name) {
  for (const ProblemChoiceOption& option : problemChoiceOptions()) {
    if (option.option == name) return &option;
  }
  return nullptr;
}

// A problem choice with no typeName takes no value, so it is written as a bare switch like large
// and duplex.
bool isFlag(const std::string& name) {
  if (name == "large" || name == "duplex" || name == kFaithful) return true;
  const ProblemChoiceOption* choice = problemChoiceNamed(name);
  return choice != nullptr && choice->typeName.empty();
}

// Any other text, the empty one included, gives nothing; callers decide what an empty value means
// before asking.
std::optional<bool> flagValue(const std::string& value) {
  if (value == "on" || value == "true" || value == "1") return true;
  if (value == "off" || value == "false" || value == "0") return false;
  return std::nullopt;
}

// The digits as a person types them ("3, 2", " 3,2 "): the spaces are no part of the value.
std::string withoutSpaces(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) out.push_back(c);
  }
  return out;
}

}  // namespace

// Built once, on the first call; batchArguments refuses any name not in it.
const std::vector<std::string>& sheetParameterNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list = {
        "kind", "operation", "digits", "places", "max-denominator", "max-numerator", "count"};
    list.emplace_back(kFaithful);
    for (const ProblemChoiceOption& option : problemChoiceOptions()) {
      list.emplace_back(option.option);
    }
    list.insert(list.end(), {"style", "large", "paper", "sheets", "keys", "duplex", "seed"});
    return list;
  }();
  return names;
}

std::variant<std::vector<std::string>, WebRefusal> batchArguments(const QueryParameters& query) {
  const auto& names = sheetParameterNames();
  std::set<std::string> seen;
  std::string kind;
  std::string operation;
  std::vector<std::string> options;
  // Found before the loop so that a problem choice given ahead of faithful is skipped too; an
  // unreadable faithful value counts as off here and is refused inside the loop.
  const bool faithful = std::any_of(query.begin(), query.end(), [](const auto& parameter) {
    return parameter.first == kFaithful && flagValue(parameter.second).value_or(false);
  });
  for (const auto& [name, value] : query) {
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      return WebRefusal{400, "unknown parameter '" + name + "'", ""};
    }
    if (!seen.insert(name).second) {
      return WebRefusal{400, name + " given twice", name};
    }
    // With faithful on, a problem choice still has to pass the name and repeat checks but adds
    // nothing; faithful itself never reaches the command line, and only its value is checked, an
    // empty one being allowed.
    if (name == kFaithful || (faithful && problemChoiceNamed(name) != nullptr)) {
      if (name == kFaithful && !value.empty() && !flagValue(value)) {
        return WebRefusal{400, name + " takes on or off, not '" + value + "'", name};
      }
    } else if (name == "kind") {
      kind = value;
    } else if (name == "operation") {
      operation = value;
    } else if (isFlag(name) && !value.empty()) {
      const std::optional<bool> on = flagValue(value);
      if (!on) return WebRefusal{400, name + " takes on or off, not '" + value + "'", name};
      if (*on) options.push_back("--" + name);
    } else if (value.empty()) {
      // A box left empty takes the batch default; an empty seed asks for a new sheet.
    } else {
      // One argument, so that a value starting with a dash is never read as an option.
      options.push_back("--" + name + "=" + (name == "digits" ? withoutSpaces(value) : value));
    }
  }
  // Checked after the loop, so an unknown or repeated parameter is reported first.
  if (kind.empty()) {
    return WebRefusal{400, "kind is missing (" + settingWordList(kSheetKinds) + ")", "kind"};
  }
  if (operation.empty()) {
    return WebRefusal{400, "operation is missing (" + settingWordList(kSheetOperations, 4) + ")",
                      "operation"};
  }
  // For kind=whole&operation=divide&digits=3, 2 this gives sheet --digits=3,2 -- whole divide.
  std::vector<std::string> arguments = {"sheet"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  // After "--" the kind and operation are only ever the positional words.
  arguments.insert(arguments.end(), {"--", kind, operation});
  return arguments;
}

ParsedCommandLine parseBatchArguments(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"tabulon"};
  // The pointers borrow from the strings in arguments, which outlive the parse call.
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

SheetAsk askForSheet(const QueryParameters& query) {
  SheetAsk ask;
  auto arguments = batchArguments(query);
  if (auto* refusal = std::get_if<WebRefusal>(&arguments)) {
    ask.refusal = *refusal;
    // What was typed is echoed, so the message stays one line whatever it was.
    ask.refusal.message = oneLine(ask.refusal.message);
    return ask;
  }
  ask.arguments = std::get<std::vector<std::string>>(std::move(arguments));
  ParsedCommandLine parsed = parseBatchArguments(ask.arguments);
  // A parse that succeeds but is not a batch request is refused as well, as "not a sheet" when the
  // parser gave no message.
  if (!parsed.options || !parsed.options->batch) {
    std::string message = parsed.error.empty() ? "not a sheet" : parsed.error;
    if (message.starts_with(kParserPrefix)) message.erase(0, kParserPrefix.size());
    // A refusal about one value speaks of it in the form's words, beside its field.
    ask.refusal = parsed.errorOption.empty()
                      ? WebRefusal{400, message, ""}
                      : WebRefusal{400, parsed.errorWords, parsed.errorOption};
    return ask;
  }
  // Checked after the parse, so sheets is already a number the parser accepted.
  if (parsed.options->batch->sheets > kMostWebSheets) {
    const std::string words =
        "1 to " + std::to_string(kMostWebSheets) + " from the web page (more with tabulon sheet)";
    ask.refusal = WebRefusal{400, words, "sheets"};
    return ask;
  }
  ask.command = std::move(parsed.options);
  return ask;
}

bool batchLineTakes(const std::vector<std::string>& options) {
  std::vector<std::string> arguments = {"sheet"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  // A fixed kind and operation are added so that only the given options decide whether the line is
  // taken.
  arguments.insert(arguments.end(), {"--", "whole", "add"});
  return parseBatchArguments(arguments).options.has_value();
}

std::string urlEncoded(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The comma is kept, so digits=3,2 stays readable in the address.
    if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~' || c == ',') {
      out.push_back(c);
    } else {
      char hex[4];
      // Each other byte becomes a percent sign and two capital hex digits, a space giving %20; the
      // four chars hold those three and the terminator.
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      out += hex;
    }
  }
  return out;
}

// Any seed in the query is dropped and the given one goes last: kind=whole&seed=7 with seed 42
// gives kind=whole&seed=42, and an empty query gives seed=42.
std::string queryWithSeed(const QueryParameters& query, std::uint64_t seed) {
  std::string out;
  for (const auto& [name, value] : query) {
    if (name == "seed") continue;
    if (!out.empty()) out += '&';
    out += urlEncoded(name);
    out += '=';
    out += urlEncoded(name == "digits" ? withoutSpaces(value) : value);
  }
  if (!out.empty()) out += '&';
  out += "seed=";
  out += std::to_string(seed);
  return out;
}

}  // namespace tabulon
