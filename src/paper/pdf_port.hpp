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
#include <optional>
#include <string>
#include <vector>

#include "devices/printer.hpp"
#include "paper/new_file.hpp"
#include "paper/pdf_renderer.hpp"

namespace tabulon {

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

  // The keywords of the sheets that follow, e.g. "seed 12345" for batch mode.
  void setKeywords(std::string keywords) { options_.keywords = std::move(keywords); }
  const std::vector<SavedSheet>& saved() const { return saved_; }

 protected:
  explicit PdfPort(PdfOptions options) : options_(std::move(options)) {}
  // Files a sheet that prints at least one page; returns the path shown to the user.
  virtual std::string file(const std::vector<Page>& pages, const PrintJobInfo& info,
                           const PdfOptions& sheet) = 0;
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
  std::string file(const std::vector<Page>& pages, const PrintJobInfo& info,
                   const PdfOptions& sheet) override;
  std::filesystem::path folder_;
};

class PdfFilePort : public PdfPort {
 public:
  explicit PdfFilePort(std::filesystem::path path, PdfOptions options = {});

 protected:
  // Stores the whole file made so far and returns where it is; the web keeps it in memory.
  virtual std::string save(const std::string& pdf);

 private:
  std::string file(const std::vector<Page>& pages, const PrintJobInfo& info,
                   const PdfOptions& sheet) override;
  std::vector<Page> pages_;  // of every sheet so far: each version of the file is made anew
  OwnFile file_;
  std::vector<std::string> titles_;
  std::vector<std::string> numbers_;
  std::vector<std::string> subjects_;
  std::vector<std::string> keywords_;
};

}  // namespace tabulon
