#pragma once
// Batch mode: sheets made without a screen or a person, for class sets and scripts.
//   tabulon sheet whole multiply --digits 4,4 --count 99 --sheets 30
// Each sheet is made by the family's own dialogue, answered from a list of keys on a
// virtual clock with no pauses, so batch and interactive runs print the same bytes for the
// same seed and answers. Sheet k of a set is drawn from seed + k - 1; a seed whose sheet
// number is already in the set is passed over, so the sheets of a set can be told apart.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devices/printer.hpp"
#include "devices/site_file.hpp"
#include "worksheet/choices.hpp"
#include "worksheet/operation.hpp"

namespace tabulon {

enum class SheetKind { Whole, Integer, Decimal, Fraction };

struct BatchRequest {
  SheetKind kind = SheetKind::Whole;
  Operation operation = Operation::Add;
  int firstDigits = 2;  // whole numbers, integers, decimals
  int secondDigits = 1;
  int places = 2;                     // decimals
  std::string maxDenominator = "12";  // fractions, as the dialogue would be answered
  std::string maxNumerator = "10";
  std::string count = "12";
  int sheets = 1;
  std::uint64_t seed = 0;
  // Problem choices; none draws every problem as the dialogue's run always has.
  ProblemChoices choices;
};

// The keys that answer the family's dialogue for the request, from the operation bar to
// SPACE at the printer prompt.
std::string dialogueKeys(const BatchRequest& request);

// One sheet of a set, as it went to the printer.
struct BatchSheet {
  std::uint64_t seed = 0;
  PrintJobInfo job;
};

// Makes the request's sheets one after another into the port, each as its own print job.
// `made` is told about each sheet once the port has it (for the lines on stdout and a
// progress bar). A failure of the port ends the set with its FatalError.
void runBatch(const BatchRequest& request, SiteFile& site, PrinterPort& port,
              const std::function<void(const BatchSheet&, int done)>& made);

}  // namespace tabulon
