#pragma once
// The batch command line:
//   tabulon sheet KIND OPERATION [--digits A,B] [--places P] [--max-denominator D]
//                 [--max-numerator N] [--count N] [--sheets K] [--seed S]
//                 [--printer DEST] [--paper letter|a4]
// KIND is whole, integer, decimal or fraction; OPERATION add, subtract, multiply or
// divide. Each value has the dialogue's range; one outside it gets one line naming the
// range, and exit status 2.

#include <optional>
#include <string>

#include "shell/batch.hpp"

namespace tabulon {

struct BatchCommand {
  BatchRequest request;
  bool seedGiven = false;
  std::optional<std::string> printer;  // --printer, when given
  std::optional<std::string> paper;    // --paper, when given
};

struct ParsedBatchLine {
  std::optional<BatchCommand> command;  // nothing: the program ends with exitStatus at once
  int exitStatus = 0;
  std::string output;  // help text for stdout
  std::string error;   // one line for stderr
};

// argv[0] is the program, argv[1] "sheet".
ParsedBatchLine parseBatchCommandLine(int argc, const char* const* argv);

}  // namespace tabulon
