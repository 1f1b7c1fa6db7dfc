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
// A stop signal while the queue keeps the port waiting keeps the sheet the same way, then
// ends the run with HostStopped; keptOnStop() says where that sheet went.
// A queue that took the job but is paused says so in jobNote(), for the line that names
// where the sheet went: "job 12 waits: queue paper is paused".
// Bytes written outside a job go with the next job; a job with no bytes sends nothing.
//
// Arranged (arrange()), a sheet's key goes in its job (together), in a job of its own right after
// it (apart), or (last) with every other key of the run in one job that finish() sends after
// the last worksheet: each worksheet goes as soon as it is made, so the printer works while
// the set is made, and the keys come out as one pile the teacher lifts off. Printed on both
// sides, every job asks for two-sided printing. Once the print service has failed, the held keys
// are kept at once rather than waited on again.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/printer.hpp"
#include "devices/sheet_keeper.hpp"
#include "queue/queue_submission.hpp"
#include "queue/queue_target.hpp"

namespace tabulon {

// Makes the PDF document of a sheet from its printer bytes.
using SheetRenderer =
    std::function<std::string(std::string_view printerBytes, const PrintJobInfo& info)>;
// Hands one document to the queue; throws QueueFailure, or HostStopped when stopRequested
// says a stop signal came. Tests can stand in for CUPS here.
using QueueSubmitter = std::function<QueueReceipt(const QueueTarget&, const QueueDocument&,
                                                  const StopProbe& stopRequested)>;

// A sheet as it was printed, with where its key begins in its bytes.
struct QueuedSheet {
  std::string bytes;
  std::size_t keyAt = std::string::npos;
  PrintJobInfo info;
};
// Which halves of the sheets one document holds.
enum class SheetHalf { Both, Worksheet, Key };
// Makes one PDF document of the sheets' halves, in the order given.
using HalvesRenderer =
    std::function<std::string(const std::vector<QueuedSheet>& sheets, SheetHalf half)>;

// A sheet kept as a PDF because a stop signal came while it was on its way to the queue.
struct KeptSheet {
  std::string sheetNumber;  // "417"
  std::string path;         // "/home/teacher/sheet-417.pdf"
};

class PrintQueuePort : public PrinterPort {
 public:
  // renderPdf is unused (and may be empty) for a raw target. stopRequested is asked
  // while the queue keeps the port waiting; the submitter defaults to the real queue.
  PrintQueuePort(QueueTarget target, SheetRenderer renderPdf, SheetKeeper keepSheet,
                 StopProbe stopRequested, QueueSubmitter submit = {});

  void write(std::string_view bytes) override { sheet_.append(bytes); }
  void beginJob(const PrintJobInfo& info) override {
    info_ = info;
    keyAt_ = std::string::npos;
  }
  void beginKey() override { keyAt_ = sheet_.size(); }
  void endJob() override;
  // A queue that takes PDF documents has no printer behind it that the program waits for.
  bool printerPauses() const override { return target_.format == QueueFormat::Raw; }

  // How the sheets that follow are queued (not for a raw target); render makes the
  // documents of an arrangement other than today's.
  void arrange(const SheetArrangement& arrangement, HalvesRenderer render);
  // Sends what is held back (the keys of a `last` set); also after a stop, when the keys
  // are kept as PDF files instead. Throws FatalError as endJob does.
  void finish();
  // About the last sheet sent: "job 12 waits: queue paper is paused", or empty when the
  // queue is printing as usual.
  const std::string& jobNote() const { return jobNote_; }
  // The numbers the queue gave the jobs sent so far, in order.
  const std::vector<int>& jobs() const { return jobs_; }
  // The sheet kept when a stop signal ended the wait on the queue.
  const std::optional<KeptSheet>& keptOnStop() const { return keptOnStop_; }

 private:
  std::string keep(std::string_view sheet, const PrintJobInfo& info) const;
  void send(const QueueDocument& document);

  SheetArrangement arrangement_;
  HalvesRenderer renderHalves_;
  std::size_t keyAt_ = std::string::npos;
  std::vector<QueuedSheet> heldKeys_;
  QueueTarget target_;
  SheetRenderer renderPdf_;
  SheetKeeper keepSheet_;
  StopProbe stopRequested_;
  QueueSubmitter submit_;
  PrintJobInfo info_;
  std::string sheet_;
  std::string jobNote_;
  std::vector<int> jobs_;
  std::optional<KeptSheet> keptOnStop_;
  std::string givenUp_;  // why the service was given up, once it failed
};

}  // namespace tabulon
