#include "shell/options.hpp"

#include <CLI/CLI.hpp>

namespace tabulon {
namespace {

std::optional<std::string> rawPath(const std::string& destination) {
  constexpr std::string_view kRaw = "raw:";
  if (destination.rfind(kRaw, 0) != 0 || destination.size() == kRaw.size()) return std::nullopt;
  return destination.substr(kRaw.size());
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
  CLI::App app{"Tabulon: arithmetic practice worksheets with matching answer keys.", "tabulon"};
  std::string printer = kDefaultPrinter;
  std::optional<std::uint64_t> seed;
  app.add_option("--printer", printer,
                 "where printed sheets go: raw:PATH appends every printer byte to PATH")
      ->capture_default_str();
  app.add_option("--seed", seed, "use this seed for every sheet, so a run replays the same numbers")
      ->check(CLI::NonNegativeNumber);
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
    result.exitStatus = 2;
    result.error = std::string("tabulon: ") + e.what();
    return result;
  }
  const std::optional<std::string> path = rawPath(printer);
  if (!path) {
    result.exitStatus = 2;
    result.error = "tabulon: --printer takes raw:PATH, not '" + printer + "'";
    return result;
  }
  result.options = Options{*path, seed};
  return result;
}

}  // namespace tabulon
