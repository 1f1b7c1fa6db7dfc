#pragma once
// A sheet asked for over the web: the query's parameters are the batch options by their
// names, so a link, the form and a script say the same as a command line.
//   kind=whole&operation=divide&digits=3,2&count=15&seed=4242
//   -> sheet whole divide --digits 3,2 --count 15 --seed 4242
// Every value is checked by the batch command line's own parser, so a value it refuses is
// refused here in its words; the web adds only what a shared server needs (no unknown or
// repeated parameter, at most kMostWebSheets sheets).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "shell/options.hpp"

namespace tabulon {

using QueryParameters = std::vector<std::pair<std::string, std::string>>;

inline constexpr int kMostWebSheets = 100;

// The parameters a sheet address takes, in the order the page asks for them.
const std::vector<std::string>& sheetParameterNames();

// A refused request: the HTTP status, the message a person reads, and the parameter it is
// about ("count"), empty when it is about none. A message about one value speaks of it in
// the form's words ("a multiple of 3 from 3 to 99"), for beside its field.
struct WebRefusal {
  int status = 400;
  std::string message;
  std::string field;
};

struct SheetAsk {
  // The command line's options for the sheets; its batch request is always there.
  std::optional<Options> command;  // nothing: refused
  WebRefusal refusal;
  std::vector<std::string> arguments;  // the batch command line, from "sheet" on
};

// The batch command line for the parameters ("sheet", KIND, OPERATION, options), or a
// refusal for an unknown or repeated parameter. An empty value is no value (the batch
// default; no seed: a new sheet); the flags (large, duplex) take on, true, 1 or off, false, 0.
std::variant<std::vector<std::string>, WebRefusal> batchArguments(const QueryParameters& query);

// The one place the web reaches the program's command line: the arguments from "sheet" on,
// parsed as `tabulon sheet ...` is.
ParsedCommandLine parseBatchArguments(const std::vector<std::string>& arguments);

// The parameters turned into a checked batch command, or refused.
SheetAsk askForSheet(const QueryParameters& query);

// Whether the batch command line takes an option (the page offers only those it takes).
bool batchLineTakes(const std::vector<std::string>& options);

// The query again, in its order, with the seed added: the address that makes the sheet again.
std::string queryWithSeed(const QueryParameters& query, std::uint64_t seed);
std::string urlEncoded(std::string_view text);

}  // namespace tabulon
