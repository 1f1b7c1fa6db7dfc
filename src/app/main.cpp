// tabulon: arithmetic practice worksheets for the classroom, at a terminal or in batch.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_run.hpp"
#include "app/printer_setup.hpp"
#include "devices/errors.hpp"
#include "paper/pdf_port.hpp"
#include "platform/disk_site_file.hpp"
#include "platform/stop_signals.hpp"
#include "platform/terminal_host.hpp"
#include "shell/one_line.hpp"
#include "shell/options.hpp"
#include "shell/program.hpp"

namespace {

using namespace tabulon;

// A standard descriptor the program was started without is held by /dev/null opened for
// reading: no file the program opens can take its number (and get the lines meant for
// stdout), and a line written to it fails as a closed stream should.
void holdClosedStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      const int held = ::open("/dev/null", O_RDONLY);
      if (held >= 0 && held != fd) ::close(held);
    }
  }
}

void printError(const std::string& message) {
  std::fprintf(stderr, "%s\n", oneLine("tabulon: " + message).c_str());
}

// Tells where each sheet went, on the normal screen after the program's last screen. False
// when standard output would not take the lines.
bool tellSavedSheets(const PrinterSetup& printer) {
  std::string text;
  for (const std::string& line : printer.savedLines()) text += oneLine(line) + "\n";
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return true;
  printError(std::string("cannot write where the sheets went (") +
             std::strerror(errno != 0 ? errno : EIO) + ")");
  return false;
}

// A print queue's port at the terminal: while the print service keeps the program waiting,
// CTRL+C ends the wait as the interrupt signal (exit status 130, the sheet kept), because
// nothing reads it as a key then.
class BreakableQueuePort : public PrinterPort {
 public:
  BreakableQueuePort(PrinterPort& port, TerminalHost& host) : port_(port), host_(host) {}
  void write(std::string_view bytes) override { port_.write(bytes); }
  void beginJob(const PrintJobInfo& info) override { port_.beginJob(info); }
  void beginKey() override { port_.beginKey(); }
  void endJob() override {
    host_.breakKeyAsSignal(true);
    try {
      port_.endJob();
    } catch (...) {
      host_.breakKeyAsSignal(false);
      throw;
    }
    host_.breakKeyAsSignal(false);
  }
  bool printerPauses() const override { return port_.printerPauses(); }

 private:
  PrinterPort& port_;
  TerminalHost& host_;
};

int runAtTerminal(const Options& options, SiteFile& siteFile) {
  Generator random(options.seed);
  std::optional<TerminalHost> host(std::in_place);
  PrinterSetup printer =
      makePrinter(options.printer, options.paper,
                  PortWaiting{[&host] { host->checkWhileWaiting(); }}, options.arrangement);
  // Every sheet of the run comes from this seed: the PDFs name it, as batch sheets do.
  if (options.seed) printer.setKeywords("seed " + std::to_string(*options.seed));
  std::optional<BreakableQueuePort> queuePort;
  if (printer.queue != nullptr) queuePort.emplace(*printer.port, *host);
  PrinterPort& port = queuePort ? static_cast<PrinterPort&>(*queuePort) : *printer.port;
  // A printer that failed mid-sheet is not waited for: the error comes at once.
  if (RawFilePort* raw = printer.raw) host->cutPausesWhen([raw] { return raw->failed(); });
  Session session(*host, port, random, siteFile);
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
    printError(std::string(error.what()) + " (" + error.where() + ")");
    if (status == 0) status = 1;
  } catch (const HostStopped& stopped) {
    if (status == 0) status = 128 + stopped.signal;
  }
  if (!tellSavedSheets(printer) && status == 0) status = 1;
  return status;
}

// The web server is a program of its own, so that the terminal and batch mode never load
// the HTTP library and what it pulls in (TLS, compression). It sits beside the program in
// the build tree and in PREFIX/lib/tabulon when installed; it is given this program's own
// path as its name, to find the site file where this program finds it, and the same
// command line, which it reads as this program did.
std::optional<std::filesystem::path> serverProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
  if (error) return std::nullopt;
  for (const std::filesystem::path& candidate :
       {self.parent_path().parent_path() / "lib" / "tabulon" / "tabulon-serve",
        self.parent_path() / "lib" / "tabulon" / "tabulon-serve"}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

int startServer(const Options& options, int argc, char** argv) {
  if (options.serve->printer) {
    if (const std::string problem = checkDestination(*options.serve->printer); !problem.empty()) {
      std::fprintf(
          stderr, "%s\n",
          oneLine("tabulon serve: " + problem + " (" + options.serve->printer->text + ")").c_str());
      return 2;
    }
  }
  const std::optional<std::filesystem::path> server = serverProgram();
  if (!server) {
    printError("the web server is not installed (lib/tabulon/tabulon-serve beside the program)");
    return 1;
  }
  std::error_code error;
  const std::string self = std::filesystem::canonical("/proc/self/exe", error).string();
  std::vector<char*> arguments(argv, argv + argc);
  arguments[0] = const_cast<char*>(self.c_str());
  arguments.push_back(nullptr);
  std::fflush(nullptr);
  ::execv(server->c_str(), arguments.data());
  printError("cannot start " + server->string() + " (" + std::strerror(errno) + ")");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  holdClosedStandardDescriptors();
  installSignalPolicy();
  const ParsedCommandLine parsed = parseCommandLine(
      argc, argv, std::getenv("TABULON_PRINTER"),
      {std::getenv("TABULON_KEYS"), std::getenv("TABULON_STYLE"),
       languageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"))});
  if (!parsed.options) {
    std::fputs(parsed.output.c_str(), stdout);
    if (!parsed.error.empty()) std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return parsed.exitStatus;
  }
  if (parsed.options->serve) return startServer(*parsed.options, argc, argv);
  // A destination that cannot take a sheet at all is a bad option, refused before the
  // terminal is touched or a sheet is made.
  if (auto problem = destinationProblem(parsed.options->printer, parsed.options->arrangement)) {
    printError(*problem + " (" + parsed.options->printer.text + ")");
    return 2;
  }
  const Destination& printer = parsed.options->printer;
  // The print service may take seconds to answer: a person at a terminal is told why
  // nothing shows yet, and the line goes once the answer came.
  const bool asking = printer.isQueue() && isatty(STDERR_FILENO) == 1;
  try {
    if (asking) {
      std::fputs(oneLine("tabulon: asking the print service about " + printer.text + "...").c_str(),
                 stderr);
    }
    const std::string problem = checkDestination(printer);
    if (asking) std::fputs("\r\x1b[K", stderr);
    if (!problem.empty()) {
      printError(problem + " (" + printer.text + ")");
      return 2;
    }
  } catch (const HostStopped& stopped) {
    if (asking) std::fputs("\n", stderr);
    // Stopped while the print service was asked about the queue: nothing was made yet.
    return 128 + stopped.signal;
  }

  // Only the character set comes from the environment, for the terminal; numbers on
  // screen and paper are the same in every locale.
  std::setlocale(LC_CTYPE, "");
  DiskSiteFile siteFile(siteFileFolders("/proc/self/exe"));
  try {
    if (parsed.options->batch) return runBatchCommand(*parsed.options, siteFile);
    return runAtTerminal(*parsed.options, siteFile);
  } catch (const std::bad_alloc&) {
    printError("Out of memory");
    return 1;
  } catch (const std::exception& e) {
    printError(e.what());
    return 1;
  }
}
