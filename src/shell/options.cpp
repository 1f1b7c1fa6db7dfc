#include "shell/options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>

#include "shell/batch_options.hpp"
#include "shell/one_line.hpp"
#include "shell/screens.hpp"
#include "shell/seed_text.hpp"

namespace tabulon {
namespace {

// The program's own options, at the terminal and after "sheet" alike, as typed.
struct SharedArguments {
  std::optional<std::string> printer;
  std::optional<std::string> paper;
  std::optional<std::string> seed;
};

void addSharedOptions(CLI::App& app, SharedArguments& shared) {
  app.add_option(
         "--printer", shared.printer,
         "where printed sheets go: " + destinationHelp() + " (default: TABULON_PRINTER, else pdf)")
      ->type_name("DEST");
  app.add_option("--paper", shared.paper, "paper of PDF sheets: letter (default) or a4")
      ->type_name("letter|a4");
  app.add_option("--seed", shared.seed,
                 "use this seed for every sheet, so a run replays the same numbers; in batch "
                 "mode the first sheet's seed (default: from the clock)")
      ->type_name("N");
  app.set_version_flag("--version", std::string("tabulon ") + TABULON_VERSION +
                                        " (screens of release " + kScreensRelease + ")");
}

// The sheet subcommand's help lists the program's options it takes, as the program's
// help words them.
std::string sharedOptionsText(const CLI::App& app) {
  constexpr std::size_t kColumn = 30;  // where CLI11 starts a description
  std::string text = "Options of tabulon, taken here too:\n";
  for (const char* name : {"--printer", "--paper", "--seed"}) {
    const CLI::Option* option = app.get_option(name);
    std::string line = "  " + std::string(name) + " " + option->get_type_name();
    line.resize(std::max(line.size() + 1, kColumn), ' ');
    text += line + option->get_description() + "\n";
  }
  return text;
}

// "tabulon", or "tabulon sheet" once the subcommand was reached, for a refusal's line.
std::string commandName(const CLI::App& app) {
  const auto subcommands = app.get_subcommands();
  return subcommands.empty() ? "tabulon" : "tabulon " + subcommands.front()->get_name();
}

ParsedCommandLine refused(const std::string& command, const std::string& message) {
  ParsedCommandLine result;
  result.exitStatus = 2;
  result.error = oneLine(command + ": " + message);
  return result;
}

// The destination and the paper: from the options, else the environment, else the default.
std::optional<std::string> settle(Options& options, const SharedArguments& shared,
                                  const char* printerFromEnvironment) {
  std::string text = kDefaultPrinter;
  std::string from = "--printer";
  if (shared.printer) {
    text = *shared.printer;
  } else if (printerFromEnvironment != nullptr && printerFromEnvironment[0] != '\0') {
    text = printerFromEnvironment;
    from = "TABULON_PRINTER";
  }
  const std::optional<Destination> destination = parseDestination(text);
  if (!destination) return from + " takes " + destinationHelp() + ", not '" + text + "'";
  if (destination->kind == Destination::Kind::RawStdout && !options.batch) {
    return from +
           " raw:- writes to standard output, which only batch mode (tabulon sheet) can "
           "use";
  }
  options.printer = *destination;
  if (shared.paper) {
    const std::optional<PaperSize> size = paperSizeNamed(*shared.paper);
    if (!size) return "--paper takes letter or a4, not '" + *shared.paper + "'";
    options.paper = *size;
  }
  if (shared.seed) {
    options.seed = seedValue(*shared.seed);
    if (!options.seed)
      return "--seed takes " + std::string(kSeedRange) + ", not '" + *shared.seed + "'";
    options.seedGiven = true;
    if (options.batch) options.batch->seed = *options.seed;
  }
  return std::nullopt;
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv,
                                   const char* printerFromEnvironment) {
  CLI::App app{
      "Tabulon: arithmetic practice worksheets with matching answer keys.\n"
      "Batch mode: tabulon sheet KIND OPERATION [options] (tabulon sheet --help).",
      "tabulon"};
  SharedArguments shared;
  addSharedOptions(app, shared);
  SheetArguments sheetArguments;
  CLI::App* sheet = addSheetCommand(app, sheetArguments);
  sheet->footer([&app] { return sharedOptionsText(app); });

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
    return refused(commandName(app), e.what());
  }
  const std::string command = commandName(app);
  Options options;
  if (sheet->parsed()) {
    if (auto problem = readSheetArguments(sheetArguments)) return refused(command, *problem);
    options.batch = sheetArguments.request;
  }
  if (auto problem = settle(options, shared, printerFromEnvironment)) {
    return refused(command, *problem);
  }
  result.options = options;
  return result;
}

}  // namespace tabulon
