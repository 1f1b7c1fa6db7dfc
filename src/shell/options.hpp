#pragma once
// The command line, one app with a subcommand for each way of running besides the dialogue:
//   tabulon [--printer DEST] [--paper letter|a4] [--seed N] [--keys together|last|apart]
//           [--duplex] [--style printer|classroom] [--large] [--language en|de|fr|es]
//           [--help] [--version]
//   tabulon sheet KIND OPERATION [options]      (batch mode, see batch_options.hpp)
//   tabulon serve [--listen ADDRESS:PORT] [--printer lp|lp:QUEUE] [--allow-host NAME]...
//                 [--public-url URL]
// DEST is where printed sheets go (destination.hpp); without --printer the environment's
// TABULON_PRINTER, and without that "pdf". N is a whole number from 0 to
// 18446744073709551615; one out of that range is refused, never clamped. A refusal is one
// line naming the command ("tabulon: ...", "tabulon sheet: ...") and exit status 2.
// --keys defaults to last for a batch set of more than one sheet, together otherwise; a raw
// destination refuses --keys last or apart, --duplex and --style classroom. --language, like
// --large, is the classroom page's alone; it also chooses that page's paper when --paper
// does not (Letter for en, A4 for the others).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "devices/paper_size.hpp"
#include "devices/printer.hpp"
#include "lang/language.hpp"
#include "shell/batch.hpp"
#include "shell/destination.hpp"
#include "shell/listen_address.hpp"

namespace tabulon {

// The web server's options (tabulon serve). Only a --printer given to the server prints
// from the page, and only to a print queue; TABULON_PRINTER never does.
struct ServeRequest {
  ListenAddress listen;
  std::vector<std::string> allowedHosts;  // names a school's clients reach the server by
  std::optional<Destination> printer;     // lp or lp:QUEUE: the page's Print button
  std::optional<PublicUrl> publicUrl;     // the address teachers open, behind a reverse proxy
  bool open = false;                      // --open: the page in the desktop's web browser
};

struct Options {
  Destination printer;
  PaperSize paper = PaperSize::Letter;
  std::optional<std::uint64_t> seed;
  std::optional<BatchRequest> batch;  // batch mode; its seed is set only when seedGiven
  bool seedGiven = false;
  // How the PDF and queue destinations put the sheets on paper.
  SheetArrangement arrangement;
  std::optional<ServeRequest> serve;  // tabulon serve
};

struct ParsedCommandLine {
  std::optional<Options> options;  // nothing: the program ends with exitStatus at once
  int exitStatus = 0;
  std::string output;  // what goes to stdout (help, version)
  std::string error;   // one line for stderr
  // The option the error is about ("count"), else empty, and what it takes in words that
  // name no option, for a form that asks the same values.
  std::string errorOption;
  std::string errorWords;
};

// TABULON_KEYS and TABULON_STYLE, when set: the values of --keys and --style not given;
// the locale's language (languageOfLocale), the classroom page's without --language.
struct SheetEnvironment {
  const char* keys = nullptr;
  const char* style = nullptr;
  Language locale = Language::English;
};

// printerFromEnvironment is TABULON_PRINTER, when set.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv,
                                   const char* printerFromEnvironment = nullptr,
                                   const SheetEnvironment& sheetEnvironment = {});

}  // namespace tabulon
