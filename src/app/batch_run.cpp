#include "app/batch_run.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/printer_setup.hpp"
#include "devices/errors.hpp"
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

// The line that names a sheet and where it went, whole on one line whatever the file is
// called. False when it could not be written (standard output full or closed).
bool tellSheet(std::FILE* lines, const BatchSheet& sheet, const std::string& place,
               const SheetArrangement& arrangement) {
  const std::string style =
      arrangement.style == PageStyle::Classroom
          ? std::string(", classroom style") + (arrangement.large ? ", large" : "")
          : "";
  const std::string line = oneLine("sheet " + sheet.job.sheetNumber + " (seed " +
                                   std::to_string(sheet.seed) + style + "): " + place) +
                           "\n";
  errno = 0;
  const bool written = std::fputs(line.c_str(), lines) >= 0 && std::fflush(lines) == 0;
  if (!written) {
    std::fprintf(stderr, "tabulon: cannot write the sheet's line (%s)\n",
                 std::strerror(errno != 0 ? errno : EIO));
  }
  return written;
}

struct LinesLost {};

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
      if (!tellSheet(lines, sheet, printer.lastPlace(), options.arrangement)) throw LinesLost{};
      progress.show(done);
      printer.setKeywords(sheetKeywords(request, sheet.seed + 1));
      stopIfAsked();
    });
    printer.finish();
    return 0;
  } catch (const FatalError& error) {
    progress.clear();
    std::fprintf(
        stderr, "%s\n",
        oneLine("tabulon: " + std::string(error.what()) + " (" + error.where() + ")").c_str());
    if (const std::string more = finishUnlessDone(); !more.empty()) {
      std::fprintf(stderr, "%s\n", oneLine("tabulon: " + more).c_str());
    }
    tellHowFar(lines, made, request.sheets);
    return 1;
  } catch (const LinesLost&) {
    return 1;
  } catch (const HostStopped& stopped) {
    progress.clear();
    const std::string more = finishUnlessDone();
    for (const std::string& line : printer.keptLines()) {
      std::fprintf(lines, "%s\n", oneLine(line).c_str());
    }
    if (!more.empty()) std::fprintf(stderr, "%s\n", oneLine("tabulon: " + more).c_str());
    tellHowFar(lines, made, request.sheets);
    return 128 + stopped.signal;
  }
}

}  // namespace tabulon
