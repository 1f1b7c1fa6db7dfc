#pragma once
// The problem choices of batch mode and the page, declared once: each choice's option, the
// words it takes, what it fits and its words for teachers. Batch mode's options, --help,
// its checks and the page's form all read this table.
//   tabulon sheet whole add --digits 3,3 --exact-digits --regroup none
//   tabulon sheet whole multiply --tables 2,5,10
//   tabulon sheet whole add,subtract --style classroom
// With no choice given, nothing here touches the sheet: every family draws as it always has.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/batch.hpp"
#include "shell/option_refusal.hpp"

namespace tabulon {

struct ChoiceWord {
  std::string_view word;          // as typed: "none"
  std::string_view teacherWords;  // as the page offers it: "No carrying or borrowing"
};

struct ProblemChoiceOption {
  std::string_view option;    // "regroup": --regroup and the page's parameter regroup
  std::string_view typeName;  // "none|some|any", "LIST"; empty for a switch
  std::string_view help;      // the rest of the --help line
  std::string_view label;     // the page's words for the question: "Carrying and borrowing"
  std::string_view hint;      // the page's line under it, in a teacher's words; may be empty
  std::vector<ChoiceWord>
      words;                   // the values it takes, the default ("any") last; none for a switch
  std::string_view fitsWords;  // "addition and subtraction of whole numbers, integers and decimals"
  bool (*fits)(SheetKind, Operation) = nullptr;
};

// Every choice, in the order --help and the page show them.
const std::vector<ProblemChoiceOption>& problemChoiceOptions();

// The choices as typed (a switch given is "on"), by option, in the table's order; an empty
// text is a choice not given.
using TypedChoices = std::vector<std::string>;

// Reads the typed choices and the operations ("add,subtract") into the request and checks
// them: that each fits the kind and every operation, that a mixed sheet mixes what can
// share a page, and that the sheet's count of different problems can be met. Nothing when
// all is well, else the refusal that says which choice to change.
std::optional<OptionRefusal> readProblemChoices(const TypedChoices& typed,
                                                const std::string& operations,
                                                BatchRequest& request);

// "add, subtract, multiply or divide, not 'square'" for a word of the list that is none of
// them; nothing when every word is one.
std::optional<std::string> badOperationWord(const std::string& operations);

// A batch sheet's PDF keywords: the seed it was drawn from and its choices, so that the file
// says how to make it again: "seed 12345 exact-digits sensible regroup=none".
std::string sheetKeywords(const BatchRequest& request, std::uint64_t seed);

// The choices in a few words for a PDF's keywords: "exact-digits regroup=none"; empty when
// none is given.
std::string choicesText(const ProblemChoices& choices);

}  // namespace tabulon
