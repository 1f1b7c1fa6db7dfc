#include "shell/options.hpp"

#include <CLI/CLI.hpp>
#include <charconv>
#include <limits>

namespace tabulon {
namespace {

std::optional<std::string> rawPath(const std::string& destination) {
  constexpr std::string_view kRaw = "raw:";
  if (destination.rfind(kRaw, 0) != 0 || destination.size() == kRaw.size()) return std::nullopt;
  return destination.substr(kRaw.size());
}

// Digits only, and the value must fit: a seed out of range is refused, never clamped.
std::optional<std::uint64_t> seedValue(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv) {
  CLI::App app{"Tabulon: arithmetic practice worksheets with matching answer keys.", "tabulon"};
  std::string printer = kDefaultPrinter;
  std::optional<std::string> seedText;
  app.add_option("--printer", printer,
                 "where printed sheets go: raw:PATH appends every printer byte to PATH")
      ->capture_default_str();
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
  std::optional<std::uint64_t> seed;
  if (seedText) {
    seed = seedValue(*seedText);
    if (!seed) {
      result.exitStatus = 2;
      result.error = "tabulon: --seed takes a whole number from 0 to " +
                     std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not '" +
                     *seedText + "'";
      return result;
    }
  }
  result.options = Options{*path, seed};
  return result;
}

}  // namespace tabulon
