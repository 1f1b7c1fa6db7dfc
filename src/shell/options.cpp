/*
 * Turns the program's arguments into Options, a help or version text to print, or a one-line
 * refusal with exit status 2. parseCommandLine builds one CLI11 app with the shared options, the
 * sheet subcommand and the serve subcommand, all bound by reference to the argument structs in its
 * own frame. After parsing, the checks run in a fixed order and the first problem ends the parse:
 * repeated options, the sheet's or server's own values, then settle, arrange, checkMixedSheet and
 * chooseLanguage. Each check reads what an earlier one wrote: settle writes the printer that
 * arrange tests for raw, and arrange writes the style that the last two read.
 */
#include "shell/options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <utility>

#include "devices/keyboard.hpp"
#include "shell/batch_options.hpp"
#include "shell/one_line.hpp"
#include "shell/screens.hpp"
#include "shell/seed_text.hpp"
#include "tabulon_version.hpp"

namespace tabulon {
namespace {

// The program's own options, at the terminal and after "sheet" alike, as typed.
struct SharedArguments {
  // Left empty when not typed, so that settle and arrange can tell an absent option from a typed
  // one and fall back to the environment.
  std::optional<std::string> printer;
  std::optional<std::string> paper;
  std::optional<std::string> seed;
  std::optional<std::string> keys;
  bool duplex = false;
  std::optional<std::string> style;
  bool large = false;
  std::optional<std::string> language;
};

// CLI11 writes into shared's fields during app.parse, so shared must outlive the parse. The type
// names only appear in the help text.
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
  app.add_option("--keys", shared.keys,
                 "where the answer keys go: after each worksheet, after the last worksheet, or "
                 "in a file or job of their own (default: TABULON_KEYS, else last for a batch "
                 "set of several sheets, together otherwise)")
      ->type_name("together|last|apart");
  app.add_flag("--duplex", shared.duplex,
               "for printing on both sides: every worksheet and key starts on a fresh sheet");
  app.add_option("--style", shared.style,
                 "the page of PDF sheets and lp queues: the printer's page (default: "
                 "TABULON_STYLE, else printer) or the classroom page")
      ->type_name("printer|classroom");
  app.add_flag("--large", shared.large,
               "with --style classroom: bigger numerals, fewer problems a page");
  app.add_option("--language", shared.language,
                 "with --style classroom: its words, numbers, long division and paper, those of "
                 "US English, German, French or Spanish schools (default: the locale's, from "
                 "LC_ALL, LC_MESSAGES or LANG, else en)")
      ->type_name("en|de|fr|es");
  // CLI11 reports --version by throwing CallForVersion with this text as what(), which
  // parseCommandLine catches and prints.
  app.set_version_flag("--version", std::string("tabulon ") + TABULON_VERSION +
                                        " (screens of release " + kScreensRelease + ")");
}

// The sheet subcommand's help lists the program's options it takes, as the program's
// help words them.
std::string sharedOptionsText(const CLI::App& app) {
  // Each row is padded to at least kColumn characters and always gets at least one space. For
  // example, "  --printer DEST" has 16 characters and is padded to 30, while a name of 30
  // characters or more gets a single space.
  constexpr std::size_t kColumn = 30;  // where CLI11 starts a description
  std::string text = "Options of tabulon, taken here too:\n";
  // These names must be the ones added in addSharedOptions, because each one is looked up on app
  // and then dereferenced.
  for (const char* name : {"--printer", "--paper", "--seed", "--keys", "--duplex", "--style",
                           "--large", "--language"}) {
    const CLI::Option* option = app.get_option(name);
    std::string line = "  " + std::string(name);
    // The flags --duplex and --large expect no value, so their rows show no type name.
    if (!option->get_type_name().empty() && option->get_expected_min() > 0) {
      line += " " + option->get_type_name();
    }
    line.resize(std::max(line.size() + 1, kColumn), ' ');
    text += line + option->get_description() + "\n";
  }
  return text;
}

// The serve subcommand's values as typed.
struct ServeArguments {
  // The default address's text, which capture_default_str puts in the help. listenAddressNamed
  // must read it back when --listen is not given.
  std::string listen = ListenAddress{}.text();
  std::vector<std::string> allowedHosts;
  std::optional<std::string> printer;
  std::optional<std::string> publicUrl;
  bool open = false;
};

// The returned pointer lets parseCommandLine ask afterwards whether serve was the subcommand used.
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
  serve
      ->add_option("--public-url", arguments.publicUrl,
                   "the address teachers open when a reverse proxy stands in front of the "
                   "server, such as https://sheets.school.example/")
      ->type_name("URL");
  serve->add_flag("--open", arguments.open,
                  "opens the page in the desktop's web browser, where there is one");
  return serve;
}

// The server's options read and checked, or the line that says what is wrong.
std::optional<std::string> readServeArguments(const ServeArguments& arguments,
                                              ServeRequest& serve) {
  // The checks run in order and the first bad value is reported. On a refusal, serve may be partly
  // filled, but the caller discards it.
  const std::optional<ListenAddress> listen = listenAddressNamed(arguments.listen);
  if (!listen) {
    return "--listen takes ADDRESS:PORT, such as 127.0.0.1:8417 or [::1]:8417, not '" +
           arguments.listen + "'";
  }
  serve.listen = *listen;
  for (const std::string& name : arguments.allowedHosts) {
    // Refuses an empty name and any name with a space, '/', '?', '#' or '@'. For example, "host/x"
    // is refused.
    if (name.empty() || name.find_first_of(" /?#@") != std::string::npos) {
      return "--allow-host takes a host name, not '" + name + "'";
    }
  }
  serve.allowedHosts = arguments.allowedHosts;
  serve.open = arguments.open;
  if (arguments.printer) {
    const std::optional<Destination> printer = parseDestination(*arguments.printer);
    // Only a print-queue destination is taken here. A PDF or raw destination that parses is still
    // refused.
    if (!printer || printer->kind != Destination::Kind::Queue) {
      return "--printer takes lp or lp:QUEUE for the page's Print button, not '" +
             *arguments.printer + "'";
    }
    serve.printer = *printer;
  }
  if (arguments.publicUrl) {
    // publicUrlNamed gives nothing for text it cannot read, and the check just below turns that
    // into the refusal.
    serve.publicUrl = publicUrlNamed(*arguments.publicUrl);
    if (!serve.publicUrl) {
      return "--public-url takes http:// or https://, a host name and an optional port, such "
             "as https://sheets.school.example/, not '" +
             *arguments.publicUrl + "'";
    }
  }
  return std::nullopt;
}

// "tabulon", or "tabulon sheet" once the subcommand was reached, for a refusal's line.
std::string commandName(const CLI::App& app) {
  // After a parse this holds the subcommand reached, so a refusal reads "tabulon sheet: ..." or
  // "tabulon serve: ...".
  const auto subcommands = app.get_subcommands();
  return subcommands.empty() ? "tabulon" : "tabulon " + subcommands.front()->get_name();
}

// An option that takes one value takes it once. The parser is told to keep the last, so that a
// second one is refused after parsing in the program's words rather than the parser's.
void takeOnce(CLI::App& app) {
  // With TakeLast, CLI11 accepts a repeated single-value option without raising its own error.
  // count() still records each use, which givenTwice reads afterwards.
  for (CLI::Option* option : app.get_options()) {
    if (option->nonpositional() && option->get_items_expected_max() == 1) {
      option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
  }
  // The predicate that always returns true lists every subcommand, not only the ones parsed, so
  // their options are set before parsing too.
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) takeOnce(*command);
}

// "--keys given more than once: give it once", for the first such option.
std::optional<std::string> givenTwice(CLI::App& app) {
  for (const CLI::Option* option : app.get_options()) {
    // For example, "--keys last --keys apart" gives count 2 and is refused. The kept value,
    // "apart", is never used. The shared options are checked before any subcommand's.
    if (option->nonpositional() && option->get_items_expected_max() == 1 && option->count() > 1) {
      return option->get_name() + " given more than once: give it once";
    }
  }
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
    if (auto problem = givenTwice(*command)) return problem;
  }
  return std::nullopt;
}

// The result has no options, so the program stops with status 2. error starts with the command, as
// in "tabulon: --paper takes letter or a4, not 'b5'". errorOption stays empty for a refusal made
// from a plain line.
ParsedCommandLine refused(const std::string& command, const OptionRefusal& refusal) {
  ParsedCommandLine result;
  result.exitStatus = 2;
  result.error = oneLine(command + ": " + refusal.message);
  result.errorOption = refusal.option;
  result.errorWords = oneLine(refusal.words);
  return result;
}

// The destination and the paper: from the options, else the environment, else the default.
std::optional<OptionRefusal> settle(Options& options, const SharedArguments& shared,
                                    const char* printerFromEnvironment) {
  // Precedence is --printer, then a non-empty TABULON_PRINTER, then kDefaultPrinter. from names
  // whichever supplied the text, so a refusal blames the environment variable when that is where
  // the bad value came from.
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
  // Depends on options.batch, so readSheetArguments must have run first.
  if (destination->kind == Destination::Kind::RawStdout && !options.batch) {
    return from +
           " raw:- writes to standard output, which only batch mode (tabulon sheet) can "
           "use";
  }
  options.printer = *destination;
  if (shared.paper) {
    const std::optional<PaperSize> size = paperSizeNamed(*shared.paper);
    // Built with optionTakes, so a form can mark the paper field.
    if (!size) return optionTakes("paper", "letter or a4, not '" + *shared.paper + "'");
    options.paper = *size;
  }
  if (shared.seed) {
    // As long a value as any other, and no longer: the dialogue's line.
    if (shared.seed->size() <= Keyboard::kMaxLineLength) options.seed = seedValue(*shared.seed);
    if (!options.seed)
      return optionTakes("seed", std::string(kSeedRange) + ", not '" + *shared.seed + "'");
    options.seedGiven = true;
    // The batch request gets the seed only when one was typed, keeping the rule written on
    // Options::batch.
    if (options.batch) options.batch->seed = *options.seed;
  }
  return std::nullopt;
}

// An option's value, else the environment's, as typed, and where it came from.
std::optional<std::pair<std::string, std::string>> typedValue(
    const std::optional<std::string>& option, const char* name, const char* environment,
    const char* variable) {
  // An empty environment variable counts as unset, the same way settle treats TABULON_PRINTER.
  if (option) return std::pair{*option, std::string(name)};
  if (environment != nullptr && environment[0] != '\0') {
    return std::pair{std::string(environment), std::string(variable)};
  }
  return std::nullopt;
}

bool printsRaw(const Destination& destination) {
  using Kind = Destination::Kind;
  return destination.kind == Kind::RawFile || destination.kind == Kind::RawStdout ||
         destination.kind == Kind::RawQueue;
}

// How the sheets go on paper: from the options, else the environment, else the defaults.
// A raw destination gets the printer's bytes as made, so it takes nothing else.
std::optional<OptionRefusal> arrange(Options& options, const SharedArguments& shared,
                                     const SheetEnvironment& environment) {
  SheetArrangement& arrangement = options.arrangement;
  // Reads the printer that settle wrote, so arrange must run after it.
  const bool raw = printsRaw(options.printer);
  const bool set = options.batch && options.batch->sheets > 1;
  // The default comes before any typed value. For example, a batch of 3 sheets to pdf defaults to
  // Last, the same batch to a raw destination defaults to Together, and a single sheet always
  // defaults to Together.
  arrangement.keys = set && !raw ? KeyOrder::Last : KeyOrder::Together;
  if (const auto keys = typedValue(shared.keys, "--keys", environment.keys, "TABULON_KEYS")) {
    const auto& [text, from] = *keys;
    if (text == "together") {
      arrangement.keys = KeyOrder::Together;
    } else if (text == "last" || text == "apart") {
      // from is "--keys" or "TABULON_KEYS", so the line names whichever asked for the order that a
      // raw destination cannot give.
      if (raw) {
        return from + " " + text + " cannot be done on " + options.printer.text +
               ": a raw destination prints every sheet's bytes in the order made (only "
               "together there)";
      }
      arrangement.keys = text == "last" ? KeyOrder::Last : KeyOrder::Apart;
    } else {
      const std::string words = "together, last or apart, not '" + text + "'";
      // The refusal names "keys" as its option whether the bad value came from --keys or from
      // TABULON_KEYS.
      return OptionRefusal{from + " takes " + words, "keys", words};
    }
  }
  if (const auto style = typedValue(shared.style, "--style", environment.style, "TABULON_STYLE")) {
    const auto& [text, from] = *style;
    if (text == "classroom") {
      if (raw) {
        return from + " classroom cannot be done on " + options.printer.text +
               ": a raw destination prints the printer's own bytes (only printer there)";
      }
      // "printer" leaves the style as it is, and any other word is refused below.
      arrangement.style = PageStyle::Classroom;
    } else if (text != "printer") {
      const std::string words = "printer or classroom, not '" + text + "'";
      return OptionRefusal{from + " takes " + words, "style", words};
    }
  }
  if (shared.duplex) {
    if (raw) {
      return "--duplex cannot be done on " + options.printer.text +
             ": a raw destination prints every sheet's bytes as made";
    }
    arrangement.duplex = true;
  }
  if (shared.large) {
    // The style is checked after arrange has applied --style or TABULON_STYLE, so a classroom
    // style from the environment also allows --large.
    if (arrangement.style != PageStyle::Classroom)
      return std::string("--large goes with --style classroom");
    arrangement.large = true;
  }
  return std::nullopt;
}

// A mixed sheet has an operator for each problem, which only the classroom page shows: the
// printer's page prints one operator for the whole sheet.
std::optional<std::string> checkMixedSheet(const Options& options) {
  // A sheet with only one operation passes, and so does the dialogue or the server, which have no
  // batch request.
  if (!options.batch || !options.batch->choices.mixed()) return std::nullopt;
  if (options.arrangement.style == PageStyle::Classroom) return std::nullopt;
  return "several operations on one sheet need --style classroom: the printer's page prints "
         "one operator for the whole sheet";
}

// The classroom page's language: --language, else the locale's; and, unless --paper was
// given, the paper of that country's schools. The printer's page is US English on the paper
// --paper says, whatever the language.
std::optional<std::string> chooseLanguage(Options& options, const SharedArguments& shared,
                                          Language locale) {
  Language language = locale;
  if (shared.language) {
    // An unknown language is refused before the style check, so a bad word is reported even on the
    // printer's page.
    const std::optional<Language> named = languageNamed(*shared.language);
    if (!named) return "--language takes en, de, fr or es, not '" + *shared.language + "'";
    if (options.arrangement.style != PageStyle::Classroom) {
      return "--language goes with --style classroom";
    }
    language = *named;
  }
  // Off the classroom page, neither the language nor the paper is changed.
  if (options.arrangement.style != PageStyle::Classroom) return std::nullopt;
  options.arrangement.language = std::string(languageCode(language));
  // For example, --style classroom --language de without --paper gives usualPaper of German. A
  // typed --paper always wins.
  if (!shared.paper) options.paper = usualPaper(language);
  return std::nullopt;
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv,
                                   const char* printerFromEnvironment,
                                   const SheetEnvironment& sheetEnvironment) {
  CLI::App app{
      "Tabulon: arithmetic practice worksheets with matching answer keys.\n"
      "Batch mode: tabulon sheet KIND OPERATION [options] (tabulon sheet --help).\n"
      "In a web browser: tabulon serve [options] (tabulon serve --help).",
      "tabulon"};
  SharedArguments shared;
  addSharedOptions(app, shared);
  SheetArguments sheetArguments;
  CLI::App* sheet = addSheetCommand(app, sheetArguments);
  // The footer is built only when help is printed, which happens inside app.parse while app is
  // still alive.
  sheet->footer([&app] { return sharedOptionsText(app); });
  ServeArguments serveArguments;
  CLI::App* serve = addServeCommand(app, serveArguments);
  // Runs after every option and subcommand has been added, so each of them gets TakeLast.
  takeOnce(app);

  ParsedCommandLine result;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // Help ends the parse with exit status 0 and no options.
    result.output = app.help();
    return result;
  } catch (const CLI::CallForVersion& e) {
    result.output = std::string(e.what()) + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    // The parser's message becomes a refusal through the implicit OptionRefusal constructor. It
    // names no option, and its words are its line.
    return refused(commandName(app), std::string(e.what()));
  }
  const std::string command = commandName(app);
  if (auto problem = givenTwice(app)) return refused(command, *problem);
  Options options;
  // The batch request must be in options before settle, which checks it for raw:- and copies the
  // seed into it.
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
  // The server takes none of the terminal's settings from the environment: only what its
  // own options say prints from the page.
  const bool serving = serve->parsed();
  // The server gets nullptr and an empty SheetEnvironment, so TABULON_PRINTER, TABULON_KEYS,
  // TABULON_STYLE and the locale have no effect when serving.
  if (auto problem = settle(options, shared, serving ? nullptr : printerFromEnvironment)) {
    return refused(command, *problem);
  }
  if (auto problem = arrange(options, shared, serving ? SheetEnvironment{} : sheetEnvironment)) {
    return refused(command, *problem);
  }
  // The mixed-sheet check needs the style from arrange, and chooseLanguage needs it too, so both
  // come after arrange.
  if (auto problem = checkMixedSheet(options)) return refused(command, *problem);
  if (auto problem =
          chooseLanguage(options, shared, serving ? Language::English : sheetEnvironment.locale)) {
    return refused(command, *problem);
  }
  result.options = options;
  return result;
}

}  // namespace tabulon
