#pragma once
// A print queue as the printer. The bytes of one sheet (worksheet, then its answer key)
// are gathered from beginJob to endJob and go to the queue as one job: a PDF made by the
// renderer for `lp` and `lp:QUEUE`, the bytes themselves for `lp-raw:QUEUE`. The job is
// named after the worksheet title and sheet number
// ("MATH WORKSHEET - WHOLE NUMBER ADDITION - sheet 417").
//
// A sheet the queue does not take is never lost: keepSheet writes it somewhere and says
// where, and endJob then throws FatalError naming what failed and where the sheet went:
//   "No print queue named office; sheet kept as sheet-417.pdf" in "printing to lp:office"
// If keeping fails too, the message still names the queue's failure first.
// Bytes written outside a job go with the next job; a job with no bytes sends nothing.

#include <functional>
#include <string>
#include <string_view>

#include "devices/printer.hpp"
#include "queue/queue_submission.hpp"
#include "queue/queue_target.hpp"

namespace tabulon {

// Makes the PDF document of a sheet from its printer bytes.
using SheetRenderer =
    std::function<std::string(std::string_view printerBytes, const PrintJobInfo& info)>;
// Keeps a sheet that could not be queued; returns where it went ("sheet-417.pdf") or
// throws when it cannot.
using SheetKeeper =
    std::function<std::string(std::string_view printerBytes, const PrintJobInfo& info)>;
// Hands one document to the queue; throws QueueFailure. Tests can stand in for CUPS here.
using QueueSubmitter = std::function<void(const QueueTarget&, const QueueDocument&)>;

class PrintQueuePort : public PrinterPort {
 public:
  // renderPdf is unused (and may be empty) for a raw target.
  PrintQueuePort(QueueTarget target, SheetRenderer renderPdf, SheetKeeper keepSheet,
                 QueueSubmitter submit = submitToQueue);

  void write(std::string_view bytes) override { sheet_.append(bytes); }
  void beginJob(const PrintJobInfo& info) override { info_ = info; }
  void endJob() override;

 private:
  std::string keep(std::string_view sheet, const PrintJobInfo& info) const;

  QueueTarget target_;
  SheetRenderer renderPdf_;
  SheetKeeper keepSheet_;
  QueueSubmitter submit_;
  PrintJobInfo info_;
  std::string sheet_;
};

}  // namespace tabulon
