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

#include <functional>
#include <string>

#include "devices/printer.hpp"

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
  explicit RawFilePort(std::string path, PortWaiting waiting = {})
      : path_(std::move(path)), waiting_(std::move(waiting)) {}
  ~RawFilePort() override;
  RawFilePort(const RawFilePort&) = delete;
  RawFilePort& operator=(const RawFilePort&) = delete;

  void write(std::string_view bytes) override;
  // A sheet on a regular file is forced to the disk, so that a late failure is reported.
  void endJob() override;

 private:
  void open();
  void waitUntilWritable(double sinceSeconds);
  void checkTimeout(double sinceSeconds, const char* doing) const;

  std::string path_;
  PortWaiting waiting_;
  int fd_ = -1;
  bool regularFile_ = false;
};

// The message a user sees for a failed printer operation (errno value).
std::string printerErrorMessage(int error);

}  // namespace tabulon
