#pragma once
// Sheets of the program's batch mode, asked for in the checker's terms and handed over one
// at a time with the seed they were drawn from:
//   makeSheets({{Family::Whole, Op::Add, 12, 2}}, 5, 100, check) makes five sheets
//   from seeds 100 on, each as its own bytes.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sheet_shape.hpp"
#include "shell/batch.hpp"

namespace tabulon::volume {

struct SheetRequest {
  SheetShape shape;
  int secondDigits = 1;
  std::string maxDenominator = "12";  // fractions, as typed
  std::string maxNumerator = "10";
};

// The program's batch request for the sheets.
BatchRequest batchRequest(const SheetRequest& request, int sheets, std::uint64_t seed);

// The command that makes the same sheet: "tabulon sheet whole add --digits 2,1 --count 12
// --seed 7".
std::string commandLine(const SheetRequest& request, std::uint64_t seed);

using SheetSink =
    std::function<void(std::string_view bytes, const std::string& sheetNumber, std::uint64_t seed)>;

void makeSheets(const SheetRequest& request, int sheets, std::uint64_t seed, const SheetSink& sink);

std::string oneSheet(const SheetRequest& request, std::uint64_t seed);

}  // namespace tabulon::volume
