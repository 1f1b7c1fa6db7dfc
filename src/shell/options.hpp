#pragma once
// The command line: tabulon [--printer DEST] [--seed N] [--help] [--version].
// DEST is raw:PATH (every printer byte appended to PATH); N is a whole number from 0 to
// 18446744073709551615, and one out of that range is refused, never clamped.

#include <cstdint>
#include <optional>
#include <string>

namespace tabulon {

inline constexpr const char* kDefaultPrinter = "raw:tabulon.prn";

struct Options {
  std::string printerPath;  // the PATH of raw:PATH
  std::optional<std::uint64_t> seed;
};

struct ParsedCommandLine {
  std::optional<Options> options;  // nothing: the program ends with exitStatus at once
  int exitStatus = 0;
  std::string output;  // what goes to stdout (help, version)
  std::string error;   // one line for stderr
};

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

}  // namespace tabulon
