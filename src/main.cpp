// tabulon: arithmetic practice worksheets for the classroom, at a terminal or in batch.
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include "devices/errors.hpp"
#include "paper/pdf_port.hpp"
#include "platform/batch_run.hpp"
#include "platform/disk_site_file.hpp"
#include "platform/printer_setup.hpp"
#include "platform/terminal_host.hpp"
#include "shell/options.hpp"
#include "shell/program.hpp"

namespace {

using namespace tabulon;

// Tells where each sheet went, on the normal screen after the program's last screen.
void tellSavedSheets(const PrinterSetup& printer) {
  for (const std::string& line : printer.savedLines()) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

int runAtTerminal(const Options& options, SiteFile& siteFile) {
  installStopSignals();
  Generator random(options.seed);
  std::optional<TerminalHost> host(std::in_place);
  PrinterSetup printer =
      makePrinter(options.printer, options.paper,
                  PortWaiting{[&host] { host->checkWhileWaiting(); }}, options.arrangement);
  // Every sheet of the run comes from this seed: the PDFs name it, as batch sheets do.
  if (options.seed) printer.setKeywords("seed " + std::to_string(*options.seed));
  Session session(*host, *printer.port, random, siteFile);
  int status = 0;
  try {
    status = runProgram(session).exitStatus;
    host->finish(session.console);
  } catch (const HostStopped& stopped) {
    status = 128 + stopped.signal;
  }
  // Every sheet that was saved is named, also after a stop, once the terminal is back.
  host.reset();
  try {
    printer.finish();
  } catch (const FatalError& error) {
    std::fprintf(stderr, "tabulon: %s (%s)\n", error.what(), error.where().c_str());
    if (status == 0) status = 1;
  }
  tellSavedSheets(printer);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const ParsedCommandLine parsed = parseCommandLine(argc, argv, std::getenv("TABULON_PRINTER"));
  if (!parsed.options) {
    std::fputs(parsed.output.c_str(), stdout);
    if (!parsed.error.empty()) std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return parsed.exitStatus;
  }

  // Only the character set comes from the environment, for the terminal; numbers on
  // screen and paper are the same in every locale.
  std::setlocale(LC_CTYPE, "");
  // A file that reaches the file-size limit is a full disk, reported and survived, not a
  // signal that ends the run with a half-written file.
  std::signal(SIGXFSZ, SIG_IGN);
  DiskSiteFile siteFile(siteFileFolders("/proc/self/exe"));
  try {
    // A destination that cannot take sheets is refused before any work, as a bad option is.
    if (const std::string problem = checkDestination(parsed.options->printer); !problem.empty()) {
      std::fprintf(stderr, "tabulon: %s (%s)\n", problem.c_str(),
                   parsed.options->printer.text.c_str());
      return 2;
    }
    if (parsed.options->batch) return runBatchCommand(*parsed.options, siteFile);
    return runAtTerminal(*parsed.options, siteFile);
  } catch (const TerminalUnfit& unfit) {
    std::fprintf(stderr, "tabulon: %s\n", unfit.what());
    return 1;
  } catch (const std::bad_alloc&) {
    std::fputs("tabulon: Out of memory\n", stderr);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tabulon: %s\n", e.what());
    return 1;
  }
}
