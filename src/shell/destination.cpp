/*
 * Reads a --printer text into a Destination: the bare words pdf and lp first, then each
 * PREFIX:REST form through after, each keeping the whole text as written.
 */
#include "shell/destination.hpp"

namespace tabulon {
namespace {

// The text after "prefix:", when text starts with it and has something after it.
std::optional<std::string> after(std::string_view text, std::string_view prefix) {
  // A prefix with nothing after its colon, such as "pdf:", fails here, so no Destination is made
  // with an empty path or queue.
  if (text.size() <= prefix.size() + 1 || text.substr(0, prefix.size()) != prefix ||
      text[prefix.size()] != ':') {
    return std::nullopt;
  }
  return std::string(text.substr(prefix.size() + 1));
}

}  // namespace

std::optional<Destination> parseDestination(std::string_view text) {
  using Kind = Destination::Kind;
  const std::string whole(text);
  if (text == "pdf") return Destination{Kind::PdfFolder, "", whole};
  if (text == "lp") return Destination{Kind::Queue, "", whole};
  if (auto path = after(text, "pdf")) return Destination{Kind::PdfFile, *path, whole};
  if (auto queue = after(text, "lp")) return Destination{Kind::Queue, *queue, whole};
  if (auto queue = after(text, "lp-raw")) return Destination{Kind::RawQueue, *queue, whole};
  if (auto path = after(text, "raw")) {
    // A lone "-" as the path means standard output, not a file named "-".
    return Destination{*path == "-" ? Kind::RawStdout : Kind::RawFile, *path, whole};
  }
  return std::nullopt;
}

std::string destinationHelp() {
  return "pdf, pdf:PATH, lp, lp:QUEUE, lp-raw:QUEUE or raw:PATH";
}

}  // namespace tabulon
