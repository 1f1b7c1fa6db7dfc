#pragma once
// The paper side: a byte stream with a position, the printable characters (code 32 and
// up) written since the last carriage return. Every carriage return is followed by a line
// feed, and a printable character that brings the position to 80 ends the line at once,
// so an 80-character line followed by a line end leaves one empty paper line.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "devices/sheet_content.hpp"
#include "devices/text_device.hpp"

namespace tabulon {

// What a print job is, for destinations that file or queue each sheet on its own: the
// worksheet title, the sheet number and the settings it was made with.
struct PrintJobInfo {
  std::string title;        // "MATH WORKSHEET - WHOLE NUMBER ADDITION"
  std::string sheetNumber;  // "417"
  std::string settings;     // "2 and 1 digits, 12 problems"
  // What the sheet holds, for ports that typeset it their own way; none for a job that
  // is not a sheet.
  std::shared_ptr<const SheetContent> content;
};

// Where a set's answer keys go, for destinations that file or queue sheets: each after its
// worksheet, all after the last worksheet, or in a file or job of their own.
enum class KeyOrder { Together, Last, Apart };

// How a destination that typesets sheets lays them out: the dot-matrix printer's page or
// the classroom page (large: bigger numerals for the youngest).
enum class PageStyle { Printer, Classroom };

// How the sheets of a run are put on paper. duplex: every worksheet and every key starts on
// a fresh sheet of paper when printed on both sides.
struct SheetArrangement {
  KeyOrder keys = KeyOrder::Together;
  bool duplex = false;
  PageStyle style = PageStyle::Printer;
  bool large = false;
  std::string language = "en";  // the classroom page's: en, de, fr or es
};

// Where the printer bytes go: a file, a print queue, a test's memory. A port reports a
// failure by throwing FatalError with the message a user should see ("Disk full").
// A sheet (worksheet and answer key) is one job: beginJob before its first byte, endJob
// after its final form feed. endJob is where a queued or filed sheet is handed over, so
// its failure is reported there rather than lost in a destructor.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void beginJob(const PrintJobInfo&) {}
  // The answer key starts with the next byte: after the worksheet's final form feed.
  virtual void beginKey() {}
  virtual void endJob() {}
  // Whether a printer is there that needs the time the printing pauses give it; where the
  // sheet is only filed or queued the status lines are shown a moment and the run goes on.
  virtual bool printerPauses() const { return true; }
};

class Printer : public TextDevice {
 public:
  explicit Printer(PrinterPort& port) : port_(port) {}

  int position() const { return position_; }
  void beginJob(const PrintJobInfo& info);
  void beginKey();
  void endJob();
  bool printerPauses() const { return port_.printerPauses(); }
  // Runs before every write to the port, which may block (the screen is shown first).
  void setBeforeWrite(std::function<void()> beforeWrite) { beforeWrite_ = std::move(beforeWrite); }

 protected:
  int linePosition() const override { return position_; }
  void writeChars(std::string_view text) override;
  void endLine() override;

 private:
  void send(std::string_view bytes);

  PrinterPort& port_;
  std::function<void()> beforeWrite_;
  int position_ = 0;
};

}  // namespace tabulon
