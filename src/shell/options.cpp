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

// The serve subcommand's values as typed.
struct ServeArguments {
  std::string listen = ListenAddress{}.text();
  std::vector<std::string> allowedHosts;
  std::optional<std::string> printer;
};

CLI::App* addServeCommand(CLI::App& app, ServeArguments& arguments) {
  CLI::App* serve = app.add_subcommand(
      "serve", "Serves the worksheet page to web browsers until stopped (Ctrl-C, SIGTERM).");
  serve
      ->add_option("--listen", arguments.listen,
                   "the address and port to listen on; other machines reach the page only "
                   "when it is not a loopback address, such as 0.0.0.0:8417")
      ->capture_default_str()
      ->type_name("ADDRESS:PORT");
  serve
      ->add_option("--printer", arguments.printer,
                   "the print queue the page's Print button sends sheets to: lp (the default "
                   "queue) or lp:QUEUE; without it the page has no Print button")
      ->type_name("DEST");
  serve
      ->add_option("--allow-host", arguments.allowedHosts,
                   "a name clients use for this server (repeatable); requests naming any "
                   "other host are refused")
      ->type_name("NAME");
  return serve;
}

// The server's options read and checked, or the line that says what is wrong.
std::optional<std::string> readServeArguments(const ServeArguments& arguments,
                                              ServeRequest& serve) {
  const std::optional<ListenAddress> listen = listenAddressNamed(arguments.listen);
  if (!listen) {
    return "--listen takes ADDRESS:PORT, such as 127.0.0.1:8417 or [::1]:8417, not '" +
           arguments.listen + "'";
  }
  serve.listen = *listen;
  for (const std::string& name : arguments.allowedHosts) {
    if (name.empty() || name.find_first_of(" /?#@") != std::string::npos) {
      return "--allow-host takes a host name, not '" + name + "'";
    }
  }
  serve.allowedHosts = arguments.allowedHosts;
  if (arguments.printer) {
    const std::optional<Destination> printer = parseDestination(*arguments.printer);
    if (!printer || printer->kind != Destination::Kind::Queue) {
      return "--printer takes lp or lp:QUEUE for the page's Print button, not '" +
             *arguments.printer + "'";
    }
    serve.printer = *printer;
  }
  return std::nullopt;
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
      "Batch mode: tabulon sheet KIND OPERATION [options] (tabulon sheet --help).\n"
      "In a web browser: tabulon serve [options] (tabulon serve --help).",
      "tabulon"};
  SharedArguments shared;
  addSharedOptions(app, shared);
  SheetArguments sheetArguments;
  CLI::App* sheet = addSheetCommand(app, sheetArguments);
  sheet->footer([&app] { return sharedOptionsText(app); });
  ServeArguments serveArguments;
  CLI::App* serve = addServeCommand(app, serveArguments);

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
  if (serve->parsed()) {
    ServeRequest request;
    if (auto problem = readServeArguments(serveArguments, request)) {
      return refused(command, *problem);
    }
    options.serve = request;
  }
  if (auto problem = settle(options, shared, printerFromEnvironment)) {
    return refused(command, *problem);
  }
  result.options = options;
  return result;
}

}  // namespace tabulon
