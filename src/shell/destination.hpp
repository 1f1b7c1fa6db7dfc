#pragma once
// Where printed sheets go, as the user names it with --printer or TABULON_PRINTER:
//   pdf            one PDF per sheet in the current folder (the default)
//   pdf:PATH       every sheet of the run in the one PDF at PATH (a folder: one per sheet there)
//   lp, lp:QUEUE   each sheet as a PDF job to the default or the named print queue
//   lp-raw:QUEUE   the printer bytes as a raw job, for a dot-matrix printer on a queue
//   raw:PATH       every printer byte appended to PATH (a file or a device)
//   raw:-          the printer bytes on standard output (batch mode only)

#include <optional>
#include <string>
#include <string_view>

namespace tabulon {

inline constexpr const char* kDefaultPrinter = "pdf";

struct Destination {
  enum class Kind { PdfFolder, PdfFile, Queue, RawQueue, RawFile, RawStdout };
  Kind kind = Kind::PdfFolder;
  std::string target;  // the PATH or QUEUE; empty for the default queue and pdf
  std::string text;    // as the user wrote it

  // A print service's queue, taking PDF jobs or raw ones: the service is asked about it
  // before any sheet is made.
  bool isQueue() const { return kind == Kind::Queue || kind == Kind::RawQueue; }
};

std::optional<Destination> parseDestination(std::string_view text);

// One line for stderr naming what DEST can be.
std::string destinationHelp();

}  // namespace tabulon
