#pragma once
// The PDF destinations of the printer: each sheet's bytes are collected from beginJob to
// endJob and filed as PDF at endJob. PdfFolderPort (pdf) writes one file per sheet,
// sheet-417.pdf in its folder; PdfFilePort (pdf:PATH) puts every sheet of the run into one
// file, rewritten whole after each sheet. Neither replaces a file that was there before (a
// taken name gets the next free one, sheet-417-2.pdf), and a file appears whole or not at
// all. When a sheet cannot be written (folder not writable, disk full) endJob keeps it in
// the current or the temporary folder and throws FatalError saying so. Both keep a list of
// the files written, for the program to tell the user after the run: "sheet 417:
// sheet-417.pdf". A job that never ends (the run stopped mid-sheet) writes nothing.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/printer.hpp"
#include "paper/new_file.hpp"
#include "paper/pdf_renderer.hpp"

namespace tabulon {

// The time on a clock that only goes forward, in seconds.
double steadySeconds();

struct SavedSheet {
  std::string sheetNumber;  // "417"
  std::string path;         // as the user named the folder: "sheet-417.pdf", "out/sheet-417.pdf"
  bool operator==(const SavedSheet&) const = default;
};

// "sheet 417: sheet-417.pdf"
std::string savedSheetLine(const SavedSheet& saved);

class PdfPort : public PrinterPort {
 public:
  // Bytes outside beginJob and endJob start a job of their own, without a number.
  void write(std::string_view bytes) override;
  // A job left open is finished first.
  void beginJob(const PrintJobInfo& info) override;
  void endJob() override;
  // Files every sheet not yet on disk; the program calls it when the run ends, also after a
  // stop, and it throws FatalError as endJob does. A job left open stays unfiled.
  virtual void finish() {}

  // The keywords of the sheets that follow, e.g. "seed 12345" for batch mode.
  void setKeywords(std::string keywords) { options_.keywords = std::move(keywords); }
  const std::vector<SavedSheet>& saved() const { return saved_; }

 protected:
  explicit PdfPort(PdfOptions options) : options_(std::move(options)) {}
  // Files a sheet that prints at least one page; returns the path shown to the user.
  virtual std::string file(const std::vector<Page>& pages, std::string_view bytes,
                           const PrintJobInfo& info, const PdfOptions& sheet) = 0;
  std::vector<SavedSheet> saved_;

 private:
  PdfOptions options_;
  std::optional<PrintJobInfo> job_;
  std::string bytes_;
};

class PdfFolderPort : public PdfPort {
 public:
  explicit PdfFolderPort(std::filesystem::path folder = ".", PdfOptions options = {})
      : PdfPort(std::move(options)), folder_(std::move(folder)) {}

 private:
  std::string file(const std::vector<Page>& pages, std::string_view bytes, const PrintJobInfo& info,
                   const PdfOptions& sheet) override;
  std::filesystem::path folder_;
};

// The file is made anew from every page at each save (the PDF library cannot save one
// document twice), so saving after each sheet would make a set cost the square of its
// size. It is saved after the first sheet, then each time its pages have doubled, which
// keeps the total work within three renderings of the whole set, and at finish(). It is
// also saved after any sheet that comes at least four times the last save's length after
// it, so sheets made at a terminal, seconds apart, are each on disk at once, while saving
// never takes more than a fifth of a run's time. A sheet made meanwhile is held in memory: a stop
// or failure saves it (finish, or the destructor as the run unwinds); only a killed process loses
// the sheets since the last checkpoint, and the file it leaves is still whole. When a save fails,
// the file stays as it was and the sheets it lacks are kept together elsewhere, as one sheet is
// (kept_sheet.hpp).
class PdfFilePort : public PdfPort {
 public:
  // seconds reads a clock in seconds, for the spacing of saves by time.
  explicit PdfFilePort(std::filesystem::path path, PdfOptions options = {},
                       std::function<double()> seconds = steadySeconds);
  // Saves what finish() was not called for; a failure then is not reported.
  ~PdfFilePort() override;
  PdfFilePort(const PdfFilePort&) = delete;
  PdfFilePort& operator=(const PdfFilePort&) = delete;

  void finish() override;

 protected:
  // Puts a save of the whole file where it is kept: on disk here, in memory for the web. A
  // class that keeps it elsewhere calls finish() in its own destructor, as this one's save
  // can no longer reach it.
  virtual void store(const std::string& pdf);

 private:
  struct Sheet {
    PrintJobInfo info;
    PdfOptions options;
  };
  std::string file(const std::vector<Page>& pages, std::string_view bytes, const PrintJobInfo& info,
                   const PdfOptions& sheet) override;
  // Writes every page so far; on failure keeps the unsaved sheets and throws FatalError.
  void save();
  [[noreturn]] void keepUnsaved(const std::string& problem);

  // Every sheet so far, as printer bytes: a tenth of the memory of their pages laid out.
  std::vector<std::string> bytes_;
  std::vector<Sheet> sheets_;
  std::size_t pages_ = 0;
  std::size_t savedSheets_ = 0;  // the sheets in the file on disk
  std::size_t savedPages_ = 0;
  std::function<double()> seconds_;
  double savedAt_ = 0;     // when the last save ended
  double saveLength_ = 0;  // how long it took
  OwnFile file_;
};

}  // namespace tabulon
