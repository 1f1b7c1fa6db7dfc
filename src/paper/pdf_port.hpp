#pragma once
// The PDF destinations of the printer: each sheet's bytes are collected from beginJob to
// endJob and filed as PDF at endJob, in the printer's page or the classroom page, with its
// answer key after it, after the last worksheet, or in a file of its own (arrange()). PdfFolderPort
// (pdf) writes one file per sheet, sheet-417.pdf in its folder; PdfFilePort (pdf:PATH) puts every
// sheet of the run into one file, replaced whole at each save. Neither replaces a file that
// was there before (a taken name gets the next free one, sheet-417-2.pdf), and a file appears whole
// or not at all. When a sheet cannot be written (folder not writable, disk full) endJob keeps it in
// the current or the temporary folder and throws FatalError saying so. Both keep a list of
// the files written, for the program to tell the user after the run: "sheet 417:
// sheet-417.pdf". A job that never ends (the run stopped mid-sheet) writes nothing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "devices/printer.hpp"
#include "paper/classroom_layout.hpp"
#include "paper/joined_pdf.hpp"
#include "paper/new_file.hpp"
#include "paper/pdf_renderer.hpp"

namespace tabulon {

// What the keys' file of a one-file set adds to its name: class.pdf, class-keys.pdf.
inline constexpr const char* kKeysFileSuffix = "-keys";

// The time on a clock that only goes forward, in seconds.
double steadySeconds();

struct SavedSheet {
  std::string sheetNumber;  // "417"
  std::string path;         // as the user named the folder: "sheet-417.pdf", "out/sheet-417.pdf"
  bool operator==(const SavedSheet&) const = default;
};

// "sheet 417: sheet-417.pdf"
std::string savedSheetLine(const SavedSheet& saved);

// One half of a sheet as it is filed: the worksheet or its answer key.
struct SheetPart {
  std::string bytes;                 // its printer bytes, from the top of a form in pica
  std::vector<ClassroomPage> pages;  // its classroom pages, in that style
  double width = 0, height = 0;      // of the classroom pages
  std::size_t pageCount = 0;         // as it is filed, the blank page included
  bool blankPageAfter = false;       // on both sides of the paper the next part starts afresh
};

// A sheet ready to be filed. In the printer's style with the key after its worksheet on
// one side of the paper, the worksheet part holds the whole job as printed and the key part
// is empty, so the file is the one the job always made.
struct SplitSheet {
  SheetPart worksheet;
  SheetPart key;
  std::size_t pages() const { return worksheet.pageCount + key.pageCount; }
};

// Splits a job's bytes where its key begins (keyAt; beyond the end when it has no key),
// laying them out once; the classroom style typesets the job's content instead.
SplitSheet splitSheet(std::string_view bytes, std::size_t keyAt, const PrintJobInfo& info,
                      const SheetArrangement& arrangement, PaperSize paper);

// The parts in order as one PDF: classroom pages when every part has them, else the
// printer's pages. Throws FatalError when the PDF library fails.
std::string renderSheetParts(std::span<const SheetPart* const> parts, const PdfOptions& options);

// The options of a sheet in an arrangement: the classroom style and its language are named in
// the keywords ("seed 3, classroom style, large, language de").
PdfOptions styledPdfOptions(PdfOptions options, const SheetArrangement& arrangement);

class PdfPort : public PrinterPort {
 public:
  // Bytes outside beginJob and endJob start a job of their own, without a number.
  void write(std::string_view bytes) override;
  // A job left open is finished first.
  void beginJob(const PrintJobInfo& info) override;
  void beginKey() override;
  void endJob() override;
  // Nothing waits for a file.
  bool printerPauses() const override { return false; }
  // Files every sheet not yet on disk; the program calls it when the run ends, also after a
  // stop, and it throws FatalError as endJob does. A job left open stays unfiled.
  virtual void finish() {}

  // The keywords of the sheets that follow, e.g. "seed 12345" for batch mode.
  void setKeywords(std::string keywords) { options_.keywords = std::move(keywords); }
  // How the sheets that follow are filed; set before the first.
  void arrange(const SheetArrangement& arrangement) { arrangement_ = arrangement; }
  const std::vector<SavedSheet>& saved() const { return saved_; }

 protected:
  explicit PdfPort(PdfOptions options) : options_(std::move(options)) {}
  // Files a sheet that prints at least one page; returns the path shown to the user.
  virtual std::string file(SplitSheet sheet, const PrintJobInfo& info,
                           const PdfOptions& options) = 0;
  // Keeps a sheet its destination would not take, in the style it was filed in, and throws the
  // FatalError that says where it went; the sheet is then listed in saved() there.
  [[noreturn]] void keepSheet(const std::string& problem, const PrintJobInfo& info,
                              std::string_view pdf);
  std::vector<SavedSheet> saved_;
  SheetArrangement arrangement_;
  // Where the sheet being filed was kept when filing it failed.
  std::optional<std::string> kept_;

 private:
  PdfOptions options_;
  std::optional<PrintJobInfo> job_;
  std::string bytes_;
  std::size_t keyAt_ = std::string::npos;
};

class PdfFolderPort : public PdfPort {
 public:
  explicit PdfFolderPort(std::filesystem::path folder = ".", PdfOptions options = {})
      : PdfPort(std::move(options)), folder_(std::move(folder)) {}

 private:
  std::string file(SplitSheet sheet, const PrintJobInfo& info, const PdfOptions& options) override;
  std::filesystem::path folder_;
};

// Each sheet is rendered once, when it is filed, and its pages join the set's file (JoinedPdf):
// memory holds the file's bytes, compressed, and never a set's pages. The file on disk is
// replaced whole at each save, and a save only writes the bytes again, so saving after each
// sheet would still make a set cost the square of its size. It is saved after the first
// sheet, then each time its pages have doubled, and at finish(). It is also saved after any
// sheet that comes at least four times the last save's length after it, so sheets made at a
// terminal, seconds apart, are each on disk at once, while saving never takes more than a
// fifth of a run's time. A sheet made meanwhile is held in memory: a stop or failure saves it
// (finish, or the destructor as the run unwinds); only a killed process loses the sheets since
// the last checkpoint, and the file it leaves is still whole. When a save fails, the file
// stays as it was and the sheets it lacks are kept together elsewhere, as one sheet is
// (kept_sheet.hpp). With the keys last, each save holds every worksheet so far, then their
// keys; with the keys apart, they go to a file of their own beside it (class-keys.pdf beside
// class.pdf), saved with it as one pair (OwnFilePair). Either way a sheet on disk has its key
// on disk. A port made with no path keeps its files through store() alone.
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
  // The sheets' file, or the keys' file beside it when the keys go apart.
  enum class Part { Sheets, Keys };
  // Puts a save of a whole file where it is kept: on disk here, in memory for the web. With the
  // keys apart, each save stores the keys first, then the sheets; on disk the two are then put
  // down together. A class that keeps them elsewhere calls finish() in its own destructor, as
  // this one's save can no longer reach it.
  virtual void store(Part part, const std::string& pdf);

 private:
  struct Sheet {
    PrintJobInfo info;
    PdfOptions options;
    // Its pages in the joined files: the worksheet's in the sheets' file, the key's in the
    // keys' file when apart, else in the sheets' file too.
    std::vector<std::uint32_t> worksheetPages, keyPages;
    // Where its objects begin in the two files.
    std::size_t sheetsMark = 0, keysMark = 0;
  };
  std::string file(SplitSheet sheet, const PrintJobInfo& info, const PdfOptions& options) override;
  // Writes every page so far; on failure keeps the unsaved sheets and throws FatalError.
  void save();
  [[noreturn]] void keepUnsaved(const std::string& problem);
  // Where the sheets are: "class.pdf", or "class.pdf, keys in class-keys.pdf".
  std::string place() const;
  // Files the set's first sheet as a file of that sheet alone, which is what the first save
  // writes, and joins its pages from that file.
  void fileFirst(const SplitSheet& sheet, Sheet& filed);
  // The pages of the sheets from `first` on in the order they are filed; keys: which file's.
  std::vector<std::uint32_t> pageOrder(std::size_t first, KeyOrder order, bool keys) const;

  std::vector<Sheet> sheets_;
  std::size_t pages_ = 0;
  std::size_t savedSheets_ = 0;  // the sheets in the file on disk
  std::size_t savedPages_ = 0;
  std::function<double()> seconds_;
  double savedAt_ = 0;     // when the last save ended
  double saveLength_ = 0;  // how long it took
  OwnFile file_;
  OwnFilePair pair_;
  std::string keys_;  // stored and not yet put down with its sheets
  JoinedPdf sheetsPdf_, keysPdf_;
  // The last sheet filed, as it was laid out: one sheet kept alone after a failed save is the
  // very file it makes on its own.
  std::optional<SplitSheet> lastSheet_;
  // The first sheet's files, until a second sheet joins them.
  std::optional<std::string> firstSheets_, firstKeys_;
};

}  // namespace tabulon
