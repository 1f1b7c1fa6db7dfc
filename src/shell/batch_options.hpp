#pragma once
// The sheet subcommand of the command line (batch mode):
//   tabulon sheet KIND OPERATION[,OPERATION...] [--digits A,B] [--places P]
//                 [--max-denominator D] [--max-numerator N] [--count N] [--sheets K]
//                 [problem choices: --exact-digits, --regroup ... (problem_choices.hpp)]
//                 [the program's own options, taken after "sheet" too (options.hpp)]
// KIND is whole, integer, decimal or fraction; OPERATION add, subtract, multiply or
// divide. Each value has the dialogue's range; one outside it gets one line naming the range,
// and exit status 2.

#include <optional>
#include <string>

#include "families/family_rules.hpp"
#include "shell/batch.hpp"
#include "shell/option_refusal.hpp"
#include "shell/problem_choices.hpp"

namespace CLI {
class App;
}

namespace tabulon {

// The subcommand's values as typed, until they are read and checked.
struct SheetArguments {
  BatchRequest request;  // the kind, the operation and the texts the dialogue is answered with
  std::string digits = "2,1";
  std::string places = "2";
  std::string sheets = "1";
  // OPERATION as typed: one word, or several ("add,subtract") for a mixed sheet.
  std::string operations = "add";
  // The problem choices as typed, one text a choice of problemChoiceOptions().
  TypedChoices choices = TypedChoices(problemChoiceOptions().size());
};

// The family whose questions a kind of sheet asks.
Family familyOf(SheetKind kind);

// Adds the sheet subcommand to the program's command line; its values land in arguments.
CLI::App* addSheetCommand(CLI::App& app, SheetArguments& arguments);

// Reads the typed numbers into arguments.request and checks them against the dialogue's
// ranges: nothing when all is well, else the refusal that names the range.
std::optional<OptionRefusal> readSheetArguments(SheetArguments& arguments);

}  // namespace tabulon
