#include "app/serve_printing.hpp"

#include <mutex>
#include <stdexcept>
#include <vector>

#include "app/printer_setup.hpp"
#include "platform/disk_site_file.hpp"
#include "queue/print_queue_port.hpp"
#include "shell/batch.hpp"
#include "shell/problem_choices.hpp"

namespace tabulon {
namespace {

std::string jobWords(const std::vector<int>& jobs) {
  if (jobs.empty()) return "nothing to print";
  std::string text = jobs.size() == 1 ? "job " : "jobs ";
  for (std::size_t n = 0; n < jobs.size(); ++n) {
    text += (n == 0 ? "" : n + 1 == jobs.size() ? " and " : ", ") + std::to_string(jobs[n]);
  }
  return text;
}

}  // namespace

std::function<std::string(const Options&)> printingTo(const Destination& queue,
                                                      const std::string& programPath) {
  return [queue, programPath](const Options& command) {
    // One set at a time to the queue, so that two teachers' sets never interleave.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    DiskSiteFile site(siteFileFolders(programPath));
    // A sheet the queue does not take stays off the server's disk: the page offers the
    // same sheet as a download instead.
    const SheetKeeper keepNone = [](std::string_view, const PrintJobInfo&) -> std::string {
      throw std::runtime_error("download it from the page instead");
    };
    PrinterSetup printer =
        makePrinter(queue, command.paper, PortWaiting{}, command.arrangement, keepNone);
    const BatchRequest& request = *command.batch;
    printer.setKeywords(sheetKeywords(request, request.seed));
    runBatch(request, site, *printer.port, [&](const BatchSheet& sheet, int) {
      printer.setKeywords(sheetKeywords(request, sheet.seed + 1));
    });
    // The keys of a set queued with its keys last go now.
    printer.finish();
    std::string said = jobWords(printer.queue->jobs());
    if (!printer.queue->jobNote().empty()) said += " (" + printer.queue->jobNote() + ")";
    return said;
  };
}

}  // namespace tabulon
