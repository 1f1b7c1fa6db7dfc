#pragma once
// The paper side: a byte stream with a position, the printable characters (code 32 and
// up) written since the last carriage return. Every carriage return is followed by a line
// feed, and a printable character that brings the position to 80 ends the line at once,
// so an 80-character line followed by a line end leaves one empty paper line.

#include <string>
#include <string_view>

#include "devices/text_device.hpp"

namespace tabulon {

// Where the printer bytes go: a file, a print queue, a test's memory. A port reports a
// failure by throwing FatalError with the message a user should see ("Disk full").
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual void write(std::string_view bytes) = 0;
};

class MemoryPort : public PrinterPort {
 public:
  void write(std::string_view bytes) override { bytes_.append(bytes); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

class Printer : public TextDevice {
 public:
  explicit Printer(PrinterPort& port) : port_(port) {}

  int position() const { return position_; }

 protected:
  int linePosition() const override { return position_; }
  void writeChars(std::string_view text) override;
  void endLine() override;

 private:
  PrinterPort& port_;
  int position_ = 0;
};

}  // namespace tabulon
