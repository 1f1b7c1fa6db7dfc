// A stand-in for `tabulon serve` until the command line has the subcommand:
//   tabulon_serve [--listen ADDRESS:PORT] [--allow-host NAME]... [--printer lp|lp:QUEUE]
// It wires the server as the program will: the site file found as the program finds it,
// and a print queue destination, when given, through the program's own printer setup.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "paper/paper_size.hpp"
#include "platform/disk_site_file.hpp"
#include "platform/printer_setup.hpp"
#include "shell/destination.hpp"
#include "web/server.hpp"

int main(int argc, char** argv) {
  using namespace tabulon;
  ServeOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "tabulon serve: %s needs a value\n", option.c_str());
      return 2;
    }
    const std::string value = argv[++i];
    if (option == "--listen") {
      const auto address = listenAddressNamed(value);
      if (!address) {
        std::fprintf(stderr, "tabulon serve: --listen takes ADDRESS:PORT, not '%s'\n",
                     value.c_str());
        return 2;
      }
      options.listen = *address;
    } else if (option == "--allow-host") {
      options.allowedHosts.push_back(value);
    } else if (option == "--printer") {
      const auto destination = parseDestination(value);
      if (!destination || destination->kind != Destination::Kind::Queue) {
        std::fprintf(stderr, "tabulon serve: --printer takes lp or lp:QUEUE, not '%s'\n",
                     value.c_str());
        return 2;
      }
      options.printer = value;
      options.print = [destination = *destination](const BatchCommand& command) {
        // One job at a time to the queue, as one program at a terminal sends them.
        static std::mutex mutex;
        std::lock_guard lock(mutex);
        const PaperSize paper = command.paper
                                    ? paperSizeNamed(*command.paper).value_or(PaperSize::Letter)
                                    : PaperSize::Letter;
        DiskSiteFile site(siteFileFolders("/proc/self/exe"));
        PrinterSetup printer = makePrinter(destination, paper, PortWaiting{});
        printer.setKeywords("seed " + std::to_string(command.request.seed));
        int sheets = 0;
        runBatch(command.request, site, *printer.port,
                 [&](const BatchSheet&, int done) { sheets = done; });
        return std::to_string(sheets) + (sheets == 1 ? " sheet" : " sheets") + " (seed " +
               std::to_string(command.request.seed) + ")";
      };
    } else {
      std::fprintf(stderr, "tabulon serve: unknown option %s\n", option.c_str());
      return 2;
    }
  }
  DiskSiteFile site(siteFileFolders("/proc/self/exe"));
  return serve(options, site);
}
