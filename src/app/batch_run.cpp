#include "app/batch_run.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/printer_setup.hpp"
#include "devices/errors.hpp"
#include "paper/pdf_port.hpp"
#include "platform/stop_signals.hpp"
#include "shell/one_line.hpp"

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

// The line that names a sheet and where it went, whole on one line whatever the file is
// called. False when it could not be written (standard output full or closed).
bool tellSheet(std::FILE* lines, const BatchSheet& sheet, const std::string& place) {
  const std::string line = oneLine("sheet " + sheet.job.sheetNumber + " (seed " +
                                   std::to_string(sheet.seed) + "): " + place) +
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
  PrinterSetup printer = makePrinter(options.printer, options.paper, PortWaiting{stopIfAsked});
  try {
    printer.setKeywords("seed " + std::to_string(request.seed));
    runBatch(request, site, *printer.port, [&](const BatchSheet& sheet, int done) {
      progress.clear();
      if (!tellSheet(lines, sheet, printer.lastPlace())) throw LinesLost{};
      progress.show(done);
      printer.setKeywords("seed " + std::to_string(sheet.seed + 1));
      stopIfAsked();
    });
    if (printer.pdf != nullptr) printer.pdf->finish();
    return 0;
  } catch (const FatalError& error) {
    progress.clear();
    std::fprintf(
        stderr, "%s\n",
        oneLine("tabulon: " + std::string(error.what()) + " (" + error.where() + ")").c_str());
    return 1;
  } catch (const LinesLost&) {
    return 1;
  } catch (const HostStopped& stopped) {
    progress.clear();
    for (const std::string& line : printer.keptLines()) {
      std::fprintf(lines, "%s\n", oneLine(line).c_str());
    }
    std::fflush(lines);
    return 128 + stopped.signal;
  }
}

}  // namespace tabulon
