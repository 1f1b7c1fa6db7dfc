#include "shell/options.hpp"

#include <CLI/CLI.hpp>
#include <cstring>

#include "shell/batch_options.hpp"
#include "shell/one_line.hpp"
#include "shell/seed_text.hpp"

namespace tabulon {
namespace {

ParsedCommandLine refused(const std::string& message) {
  ParsedCommandLine result;
  result.exitStatus = 2;
  result.error = oneLine("tabulon: " + message);
  return result;
}

// The destination and the paper: from the options, else the environment, else the default.
std::optional<std::string> settle(Options& options, const std::optional<std::string>& printer,
                                  const std::optional<std::string>& paper,
                                  const char* printerFromEnvironment, bool batch) {
  std::string text = kDefaultPrinter;
  std::string from = "--printer";
  if (printer) {
    text = *printer;
  } else if (printerFromEnvironment != nullptr && printerFromEnvironment[0] != '\0') {
    text = printerFromEnvironment;
    from = "TABULON_PRINTER";
  }
  const std::optional<Destination> destination = parseDestination(text);
  if (!destination) return from + " takes " + destinationHelp() + ", not '" + text + "'";
  if (destination->kind == Destination::Kind::RawStdout && !batch) {
    return from +
           " raw:- writes to standard output, which only batch mode (tabulon sheet) can "
           "use";
  }
  options.printer = *destination;
  if (paper) {
    const std::optional<PaperSize> size = paperSizeNamed(*paper);
    if (!size) return "--paper takes letter or a4, not '" + *paper + "'";
    options.paper = *size;
  }
  return std::nullopt;
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv,
                                   const char* printerFromEnvironment) {
  if (argc > 1 && std::strcmp(argv[1], "sheet") == 0) {
    ParsedBatchLine line = parseBatchCommandLine(argc, argv);
    ParsedCommandLine result;
    if (!line.command) {
      result.exitStatus = line.exitStatus;
      result.output = line.output;
      result.error = line.error;
      return result;
    }
    Options options;
    if (auto problem = settle(options, line.command->printer, line.command->paper,
                              printerFromEnvironment, true)) {
      return refused(*problem);
    }
    options.batch = line.command->request;
    options.seedGiven = line.command->seedGiven;
    if (options.seedGiven) options.seed = line.command->request.seed;
    result.options = options;
    return result;
  }

  CLI::App app{
      "Tabulon: arithmetic practice worksheets with matching answer keys.\n"
      "Batch mode: tabulon sheet KIND OPERATION [options] (tabulon sheet --help).",
      "tabulon"};
  std::optional<std::string> printer;
  std::optional<std::string> paper;
  std::optional<std::string> seedText;
  app.add_option(
         "--printer", printer,
         "where printed sheets go: " + destinationHelp() + " (default: TABULON_PRINTER, else pdf)")
      ->type_name("DEST");
  app.add_option("--paper", paper, "paper of PDF sheets: letter (default) or a4")
      ->type_name("letter|a4");
  app.add_option("--seed", seedText,
                 "use this seed for every sheet, so a run replays the same numbers")
      ->type_name("N");
  app.set_version_flag("--version", std::string("tabulon ") + TABULON_VERSION);

  ParsedCommandLine result;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.output = app.help();
    return result;
  } catch (const CLI::CallForVersion& e) {
    result.output = std::string(e.what()) + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    return refused(e.what());
  }
  Options options;
  if (auto problem = settle(options, printer, paper, printerFromEnvironment, false)) {
    return refused(*problem);
  }
  if (seedText) {
    options.seed = seedValue(*seedText);
    if (!options.seed) {
      return refused("--seed takes " + std::string(kSeedRange) + ", not '" + *seedText + "'");
    }
    options.seedGiven = true;
  }
  result.options = options;
  return result;
}

}  // namespace tabulon
