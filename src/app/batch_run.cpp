#include "app/batch_run.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/printer_setup.hpp"
#include "devices/errors.hpp"
#include "devices/site_file.hpp"
#include "paper/pdf_port.hpp"
#include "platform/stop_signals.hpp"
#include "shell/one_line.hpp"
#include "shell/problem_choices.hpp"

namespace tabulon {
namespace {

constexpr int kProgressFrom = 10;  // sheets in a set before a progress bar is worth showing
constexpr int kBarWidth = 30;

void stopIfAsked() {
  if (const int signal = pendingStopSignal()) throw HostStopped{signal};
}

// A seed nobody chose: the clock in milliseconds, short enough to type again.
std::uint64_t clockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

class Progress {
 public:
  Progress(int total) : total_(total), shown_(total >= kProgressFrom && isatty(STDERR_FILENO)) {}
  void clear() {
    if (shown_) std::fputs("\r\x1b[K", stderr);
  }
  void show(int done) {
    if (!shown_) return;
    const int filled = done * kBarWidth / total_;
    std::fprintf(stderr, "\r[%s%s] %d/%d", std::string(filled, '#').c_str(),
                 std::string(kBarWidth - filled, '.').c_str(), done, total_);
    if (done == total_) std::fputs("\n", stderr);
    std::fflush(stderr);
  }

 private:
  int total_;
  bool shown_;
};

// Says in words how far a set of several sheets that ended early got: "sheets made: 417, 23
// (2 of 30); not made: 28 sheets".
void tellHowFar(std::FILE* lines, const std::vector<std::string>& made, int wanted) {
  if (wanted < 2) return;
  std::string numbers;
  for (const std::string& number : made) numbers += (numbers.empty() ? "" : ", ") + number;
  const int missing = wanted - static_cast<int>(made.size());
  std::fprintf(lines, "sheets made: %s (%zu of %d); not made: %d sheet%s\n",
               made.empty() ? "none" : numbers.c_str(), made.size(), wanted, missing,
               missing == 1 ? "" : "s");
  std::fflush(lines);
}

// "sheet 417 (seed 5, classroom style): class.pdf"; a sheet kept when it failed is named
// without its seed, which the error gave.
std::string sheetLine(const std::string& number, std::optional<std::uint64_t> seed,
                      const std::string& place, const SheetArrangement& arrangement) {
  std::string about = seed ? "seed " + std::to_string(*seed) : "";
  if (arrangement.style == PageStyle::Classroom) {
    about += std::string(about.empty() ? "" : ", ") + "classroom style" +
             (arrangement.large ? ", large" : "");
  }
  return oneLine("sheet " + number + (about.empty() ? "" : " (" + about + ")") + ": " + place) +
         "\n";
}

// The line that names a sheet and where it went, whole on one line whatever the file is
// called. False when it could not be written (standard output full or closed).
bool tellSheet(std::FILE* lines, const BatchSheet& sheet, const std::string& place,
               const SheetArrangement& arrangement) {
  const std::string line = sheetLine(sheet.job.sheetNumber, sheet.seed, place, arrangement);
  errno = 0;
  const bool written = std::fputs(line.c_str(), lines) >= 0 && std::fflush(lines) == 0;
  if (!written) {
    std::fprintf(stderr, "tabulon: cannot write the sheet's line (%s)\n",
                 std::strerror(errno != 0 ? errno : EIO));
  }
  return written;
}

struct LinesLost {};

// The sheets of the run as their lines named them.
struct Told {
  std::string number;
  std::uint64_t seed;
  std::string place;
};

// After a failure, names again each sheet that is no longer where its line said (the sheets a
// failed save of the set's file kept elsewhere) and each sheet kept as it failed, and counts
// the kept ones as made; a sheet lost with a failed save is not made.
void tellWhereSheetsAre(std::FILE* lines, const PrinterSetup& printer, std::vector<Told>& told,
                        std::vector<std::string>& made, const SheetArrangement& arrangement) {
  if (printer.pdf == nullptr) return;
  const std::vector<SavedSheet>& saved = printer.pdf->saved();
  if (saved.size() < made.size()) made.resize(saved.size());
  for (std::size_t n = 0; n < saved.size(); ++n) {
    if (n < told.size()) {
      if (saved[n].path == told[n].place) continue;
      told[n].place = saved[n].path;
      std::fputs(sheetLine(told[n].number, told[n].seed, saved[n].path, arrangement).c_str(),
                 lines);
    } else {
      made.push_back(saved[n].sheetNumber);
      std::fputs(sheetLine(saved[n].sheetNumber, std::nullopt, saved[n].path, arrangement).c_str(),
                 lines);
    }
  }
  std::fflush(lines);
}

}  // namespace

int runBatchCommand(const Options& options, SiteFile& site) {
  BatchRequest request = *options.batch;
  if (!options.seedGiven) request.seed = clockSeed();
  const bool bytesOnStdout = options.printer.kind == Destination::Kind::RawStdout;
  std::FILE* lines = bytesOnStdout ? stderr : stdout;
  Progress progress(request.sheets);
  PrinterSetup printer =
      makePrinter(options.printer, options.paper, PortWaiting{stopIfAsked}, options.arrangement);
  std::vector<std::string> made;
  std::vector<Told> told;
  // Whatever the destination still holds is filed or sent before the run says how it ended.
  const auto finishUnlessDone = [&]() -> std::string {
    try {
      printer.finish();
    } catch (const FatalError& error) {
      return error.what() + std::string(" (") + error.where() + ")";
    } catch (const HostStopped&) {
      // A second stop while the last sheets were filed: what was kept is named below.
    }
    return {};
  };
  try {
    printer.setKeywords(sheetKeywords(request, request.seed));
    runBatch(request, site, *printer.port, [&](const BatchSheet& sheet, int done) {
      progress.clear();
      made.push_back(sheet.job.sheetNumber);
      told.push_back({sheet.job.sheetNumber, sheet.seed, printer.lastPlace()});
      if (!tellSheet(lines, sheet, told.back().place, options.arrangement)) throw LinesLost{};
      progress.show(done);
      printer.setKeywords(sheetKeywords(request, sheet.seed + 1));
      stopIfAsked();
    });
    printer.finish();
    return 0;
  } catch (const FatalError& error) {
    progress.clear();
    // No site file at all: which file, and where it was looked for.
    const auto* missing = dynamic_cast<const SiteFileMissing*>(&error);
    const std::string said = missing != nullptr
                                 ? missing->explained()
                                 : std::string(error.what()) + " (" + error.where() + ")";
    std::fprintf(stderr, "%s\n", oneLine("tabulon: " + said).c_str());
    if (const std::string more = finishUnlessDone(); !more.empty()) {
      std::fprintf(stderr, "%s\n", oneLine("tabulon: " + more).c_str());
    }
    tellWhereSheetsAre(lines, printer, told, made, options.arrangement);
    tellHowFar(lines, made, request.sheets);
    return 1;
  } catch (const LinesLost&) {
    // Nobody reads the lines now, but the keys a queue holds are still sent, or kept and named.
    if (const std::string more = finishUnlessDone(); !more.empty()) {
      std::fprintf(stderr, "%s\n", oneLine("tabulon: " + more).c_str());
    }
    return 1;
  } catch (const HostStopped& stopped) {
    progress.clear();
    const std::string more = finishUnlessDone();
    for (const std::string& line : printer.keptLines()) {
      std::fprintf(lines, "%s\n", oneLine(line).c_str());
    }
    if (!more.empty()) std::fprintf(stderr, "%s\n", oneLine("tabulon: " + more).c_str());
    tellWhereSheetsAre(lines, printer, told, made, options.arrangement);
    tellHowFar(lines, made, request.sheets);
    return 128 + stopped.signal;
  } catch (const std::exception&) {
    // Out of memory or the like: what the destination holds is still sent, or kept and named.
    progress.clear();
    if (const std::string more = finishUnlessDone(); !more.empty()) {
      std::fprintf(stderr, "%s\n", oneLine("tabulon: " + more).c_str());
    }
    throw;
  }
}

}  // namespace tabulon
