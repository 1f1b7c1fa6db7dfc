#pragma once
// Printer bytes appended, exactly as sent, to a file or device (raw:PATH). The file is
// opened on the first byte, created when missing and never truncated; every write goes
// straight to it, so a failure later loses nothing already printed.
//
// A destination may stall: a FIFO nobody reads, a busy device. The port then waits in
// short slices, running whileWaiting between them (the terminal uses it to answer
// CTRL+C and stop signals), and a printer that takes no byte for timeoutSeconds is not
// answering: "Device timeout". A reader that goes away gives "Device fault" and the
// file-size limit "Disk full"; neither may kill the program with a signal.
//   raw:/tmp/out.prn      appended to, created when missing
//   raw:/tmp/fifo         waits for a reader; 30 seconds without one: "Device timeout"
//   raw:-                 standard output, the descriptor itself (a pipe, a socket, a file)
//
// A sheet the printer fails on is never lost: from the failure to the end of the job its
// bytes are gathered, and endJob hands the whole sheet to keepSheet (a PDF, made by the
// caller) and throws FatalError naming the failure and where the sheet went:
//   "Disk full; sheet 417 kept as /home/ann/sheet-417.pdf" in "printing to out.prn"
// The bytes that reached the file before the failure stay there: the file is only ever
// appended to, and the next sheet starts after them. failed() tells at once that the sheet
// being printed has failed, also when its reader went away after taking bytes that wait in a
// pipe, so the terminal can cut its printing pauses short.
// A stop signal while the port waits on the printer (HostStopped from whileWaiting) ends
// the sheet's printing: its remaining bytes are gathered, endJob keeps it as a failed sheet is
// kept, keptOnStop() says where, and endJob then throws HostStopped.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "devices/errors.hpp"
#include "devices/printer.hpp"
#include "devices/sheet_keeper.hpp"

namespace tabulon {

struct PortWaiting {
  static constexpr double kNotAnsweringSeconds = 30.0;

  // Runs at least every slice while the port waits; may throw to end the wait at once.
  std::function<void()> whileWaiting;
  // How long the printer may go without taking a byte before it counts as not answering.
  double timeoutSeconds = kNotAnsweringSeconds;
};

class RawFilePort : public PrinterPort {
 public:
  // The path "-" is standard output. Without keepSheet a failure is thrown at once.
  explicit RawFilePort(std::string path, PortWaiting waiting = {}, SheetKeeper keepSheet = {})
      : path_(std::move(path)), waiting_(std::move(waiting)), keepSheet_(std::move(keepSheet)) {}
  ~RawFilePort() override;
  RawFilePort(const RawFilePort&) = delete;
  RawFilePort& operator=(const RawFilePort&) = delete;

  void write(std::string_view bytes) override;
  void beginJob(const PrintJobInfo& info) override;
  // A sheet on a regular file is forced to the disk, so that a late failure is reported.
  void endJob() override;
  // Whether the sheet being printed has failed (or was stopped) and is being gathered to keep.
  bool failed();

  // The sheet kept when a stop signal ended the wait on the printer: "417", where it went.
  const std::optional<std::pair<std::string, std::string>>& keptOnStop() const {
    return keptOnStop_;
  }

 private:
  void open();
  void send(std::string_view bytes);
  void sync();
  void waitUntilWritable(double sinceSeconds);
  void checkTimeout(double sinceSeconds, const char* doing) const;
  std::string keep() const;

  std::string path_;
  PortWaiting waiting_;
  SheetKeeper keepSheet_;
  int fd_ = -1;
  bool ownFd_ = true;  // not standard output
  bool regularFile_ = false;
  std::optional<PrintJobInfo> job_;
  std::string sheet_;                  // the job's bytes so far, to keep if it fails
  std::optional<FatalError> failure_;  // the job's first failure
  int stoppedBy_ = 0;                  // the stop signal that ended the job's printing
  std::optional<std::pair<std::string, std::string>> keptOnStop_;
};

// The message a user sees for a failed printer operation (errno value).
std::string printerErrorMessage(int error);

}  // namespace tabulon
