#pragma once
// Printer bytes appended, exactly as sent, to a file or device (raw:PATH). The file is
// opened on the first byte, created when missing and never truncated; every write goes
// straight to it, so a failure later loses nothing already printed.

#include <string>

#include "devices/printer.hpp"

namespace tabulon {

class RawFilePort : public PrinterPort {
 public:
  explicit RawFilePort(std::string path) : path_(std::move(path)) {}
  ~RawFilePort() override;
  RawFilePort(const RawFilePort&) = delete;
  RawFilePort& operator=(const RawFilePort&) = delete;

  void write(std::string_view bytes) override;

 private:
  std::string path_;
  int fd_ = -1;
};

// The message a user sees for a failed printer operation (errno value).
std::string printerErrorMessage(int error);

}  // namespace tabulon
