// tabulon-serve: the web server of `tabulon serve`, a program of its own so that only the
// server loads the HTTP library. The program starts it with the command line it was given,
// already checked, and its own path in place of argv[0] (main.cpp, startServer).
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>

#include "app/printer_setup.hpp"
#include "devices/errors.hpp"
#include "platform/disk_site_file.hpp"
#include "queue/print_queue_port.hpp"
#include "shell/batch.hpp"
#include "shell/options.hpp"
#include "web/server.hpp"

namespace {

using namespace tabulon;

// "job 12", "jobs 12, 13 and 14".
std::string jobWords(const std::vector<int>& jobs) {
  std::string text = jobs.size() == 1 ? "job " : "jobs ";
  for (std::size_t n = 0; n < jobs.size(); ++n) {
    text += (n == 0 ? "" : n + 1 == jobs.size() ? " and " : ", ") + std::to_string(jobs[n]);
  }
  return text;
}

// Sends the sheets of a request to the queue through the program's own printer setup, as
// batch mode sends them, and says which jobs they became.
ServeOptions::Printing printingTo(const Destination& destination, const std::string& program) {
  return [destination, program](const Options& command) {
    // One set at a time to the queue, as one program at a terminal sends them.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    DiskSiteFile site(siteFileFolders(program));
    PrinterSetup printer = makePrinter(destination, command.paper, PortWaiting{});
    const BatchRequest& request = *command.batch;
    printer.setKeywords("seed " + std::to_string(request.seed));
    runBatch(request, site, *printer.port, [&](const BatchSheet& sheet, int) {
      printer.setKeywords("seed " + std::to_string(sheet.seed + 1));
    });
    const std::vector<int>& jobs = printer.queue->jobs();
    std::string said = jobs.empty() ? std::string("nothing to print") : jobWords(jobs);
    if (!printer.queue->jobNote().empty()) said += " (" + printer.queue->jobNote() + ")";
    return said;
  };
}

}  // namespace

int main(int argc, char** argv) {
  // The program that started this one may have left the stop signals ignored.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  const ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.options || !parsed.options->serve) {
    std::fprintf(stderr, "%s\n",
                 parsed.error.empty() ? "tabulon-serve: started by tabulon serve, not on its own"
                                      : parsed.error.c_str());
    return 2;
  }
  const ServeRequest& request = *parsed.options->serve;
  const std::string program = argc > 0 ? argv[0] : "/proc/self/exe";
  ServeOptions options;
  options.listen = request.listen;
  options.allowedHosts = request.allowedHosts;
  if (request.printer) {
    options.printer = request.printer->text;
    options.print = printingTo(*request.printer, program);
  }
  DiskSiteFile site(siteFileFolders(program));
  return serve(options, site);
}
