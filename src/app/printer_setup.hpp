#pragma once
// The printer port a destination names, built at the edge so that the families never know
// where their bytes go: PDF files, a print queue (PDF or raw), or a file or device.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/paper_size.hpp"
#include "devices/printer.hpp"
#include "platform/raw_file_port.hpp"
#include "queue/print_queue_port.hpp"
#include "queue/queue_target.hpp"
#include "shell/destination.hpp"

namespace tabulon {

class PdfPort;

struct PrinterSetup {
  std::unique_ptr<PrinterPort> port;
  PdfPort* pdf = nullptr;           // the PDF destinations, for the files they wrote
  PrintQueuePort* queue = nullptr;  // the queue destinations, for what became of the job
  RawFilePort* raw = nullptr;       // a file or device, for a sheet that failed or was stopped
  Destination destination;
  SheetArrangement arrangement;

  // Where the last sheet went, for the line that names it: the PDF file, or DEST.
  std::string lastPlace() const;
  // "sheet 417: sheet-417.pdf" ("sheet 417 (classroom style): ..."), one for each PDF file written
  // (and the sheet kept when a stop signal came while a queue or printer kept the program
  // waiting).
  std::vector<std::string> savedLines() const;
  // Only the sheet kept on a stop, for batch mode, which names the others as it goes.
  std::vector<std::string> keptLines() const;
  // The PDF keywords of the sheets that follow ("seed 12345").
  void setKeywords(const std::string& keywords);
  // Files or sends what the destination still holds when the run ends, also after a stop:
  // the unsaved sheets of a PDF file, the keys of a set queued with its keys last. Throws
  // FatalError.
  void finish();
};

// Whether a print queue can take sheets, asked of the print service before any work is
// done: nothing when it can (or the destination is not a queue), else the problem in one line.
std::string checkDestination(const Destination& destination);

// Why the destination cannot take a sheet at all, found before anything is shown or made:
// "No such folder" (raw:/nowhere/out.prn, pdf:newdir/), "Not a file or folder a PDF can be
// written to" (pdf:/dev/null), a name whose keys' file beside it could not be named. A device
// that is not ready is found only when a sheet is sent.
std::optional<std::string> destinationProblem(const Destination& destination,
                                              const SheetArrangement& arrangement = {});

// The print queue a queue destination (lp, lp:QUEUE, lp-raw:QUEUE) names.
QueueTarget queueTargetOf(const Destination& destination);

// The arrangement applies to the PDF and queue destinations; raw ones print the bytes as made.
// A sheet a queue does not take is kept as a PDF in the current folder, or by keepSheet when
// given (the web server keeps none: the page offers the sheet itself).
PrinterSetup makePrinter(const Destination& destination, PaperSize paper, PortWaiting waiting,
                         const SheetArrangement& arrangement = {}, SheetKeeper keepSheet = {});

}  // namespace tabulon
