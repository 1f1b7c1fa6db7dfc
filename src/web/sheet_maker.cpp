#include "web/sheet_maker.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "devices/cp437.hpp"
#include "devices/screen_dump.hpp"
#include "paper/classroom_layout.hpp"
#include "paper/kept_sheet.hpp"
#include "paper/page_geometry.hpp"
#include "paper/pdf_port.hpp"
#include "paper/pdf_renderer.hpp"
#include "shell/problem_choices.hpp"
#include "web/page.hpp"

namespace tabulon {
namespace {

// The one-file PDF destination, keeping its file in memory: the set is titled and laid out
// as `--printer pdf:FILE` lays it out.
class MemoryPdfPort : public PdfFilePort {
 public:
  explicit MemoryPdfPort(PdfOptions options) : PdfFilePort({}, std::move(options)) {}
  ~MemoryPdfPort() override {
    if (abandoned_) return;
    try {
      finish();
    } catch (...) {
      // A set that failed is never sent; nothing is left to tell.
    }
  }
  MemoryPdfPort(const MemoryPdfPort&) = delete;
  MemoryPdfPort& operator=(const MemoryPdfPort&) = delete;

  const std::string& pdf() const { return pdf_; }
  const std::string& keys() const { return keys_; }
  // No one wants the set any more: the pages made so far are not laid out.
  void abandon() { abandoned_ = true; }

 private:
  void store(Part part, const std::string& pdf) override {
    (part == Part::Sheets ? pdf_ : keys_) = pdf;
  }
  std::string pdf_;
  std::string keys_;
  bool abandoned_ = false;
};

// One sheet's printer bytes kept whole, and what the sheet holds.
class BytesPort : public PrinterPort {
 public:
  void write(std::string_view bytes) override {
    if (!done_) bytes_.append(bytes);
  }
  void beginJob(const PrintJobInfo& info) override {
    if (!done_) content_ = info.content;
  }
  // The printing marks where the key starts; the preview splits the pages there.
  void beginKey() override {
    if (!done_ && keyAt_ == std::string::npos) keyAt_ = bytes_.size();
  }
  void endJob() override { done_ = true; }
  const std::string& bytes() const { return bytes_; }
  std::size_t keyAt() const { return std::min(keyAt_, bytes_.size()); }
  const std::shared_ptr<const SheetContent>& content() const { return content_; }

 private:
  std::string bytes_;
  std::shared_ptr<const SheetContent> content_;
  std::size_t keyAt_ = std::string::npos;
  bool done_ = false;
};

std::string number(double value);

// A classroom page as SVG: the same placed texts and drawn lines the PDF paints, in the
// same points from the top left. The browser's sans-serif stands in for Helvetica.
std::string classroomSvg(const ClassroomBook& book, const ClassroomPage* page) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
                    number(book.width) + " " + number(book.height) +
                    "\" font-family=\"Helvetica, Arial, 'Nimbus Sans', 'Liberation Sans', "
                    "sans-serif\"><rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>";
  if (page == nullptr) return svg + "</svg>\n";
  for (const DrawnLine& line : page->lines) {
    svg += "<line x1=\"" + number(line.x1) + "\" y1=\"" + number(line.y1) + "\" x2=\"" +
           number(line.x2) + "\" y2=\"" + number(line.y2) + "\" stroke=\"#000\" stroke-width=\"" +
           number(line.width) + "\"/>";
  }
  for (const PlacedText& text : page->texts) {
    svg += "<text x=\"" + number(text.x) + "\" y=\"" + number(text.y) + "\" font-size=\"" +
           number(text.size) + "\"" + (text.face == Face::Bold ? " font-weight=\"bold\"" : "") +
           " xml:space=\"preserve\">" + htmlEscaped(text.text);
    svg += "</text>";
  }
  return svg + "</svg>\n";
}

// The printer's characters as the text a browser shows.
std::string unicodeText(std::string_view cp437) {
  std::string out;
  for (const char c : cp437) out += utf8(cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// A printer's page as SVG: one <text> per run of characters at its place on the paper.
std::string printerSvg(const Page& page, PaperSize paper) {
  const PageGeometry g = pageGeometry(paper);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + number(g.widthPt) +
                    " " + number(g.heightPt) +
                    "\" font-family=\"'Courier New', Courier, 'Nimbus Mono PS', monospace\">"
                    "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>";
  for (std::size_t i = 0; i < page.lines.size(); ++i) {
    const double y = g.heightPt - g.baselinePt(static_cast<int>(i));
    for (const Run& run : page.lines[i].runs) {
      // The run's width on paper, so that the picture keeps the printer's columns
      // whatever monospace font the browser has.
      const double width = static_cast<double>(run.text.size() * characterUnits(run.pitch)) * 72.0 /
                           kUnitsPerInch * g.scale;
      svg += "<text x=\"" + number(g.xPt(run.left)) + "\" y=\"" + number(y) + "\" font-size=\"" +
             number(g.fontSizePt(run.pitch)) + "\" textLength=\"" + number(width) +
             "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">" +
             htmlEscaped(unicodeText(run.text)) + "</text>";
    }
  }
  return svg + "</svg>\n";
}

}  // namespace

MadeSheet makeSheetPdf(const Options& command, SiteFile& site,
                       const std::function<bool()>& stillWanted) {
  // As batch mode's PDF file: each sheet's keywords name the seed it was drawn from.
  PdfOptions options;
  options.paper = command.paper;
  MemoryPdfPort port(options);
  port.arrange(command.arrangement);
  port.setKeywords(sheetKeywords(*command.batch, command.batch->seed));
  runBatch(*command.batch, site, port, [&](const BatchSheet& sheet, int) {
    if (stillWanted && !stillWanted()) {
      port.abandon();
      throw SheetAbandoned{};
    }
    port.setKeywords(sheetKeywords(*command.batch, sheet.seed + 1));
  });
  port.finish();
  MadeSheet made;
  made.pdf = port.pdf();
  made.keys = port.keys();
  if (command.batch->sheets == 1) {
    const std::string number = port.saved().empty() ? "" : port.saved().front().sheetNumber;
    made.fileName = number.empty() ? "sheet.pdf" : "sheet-" + number + ".pdf";
  } else {
    made.fileName = "class-" + std::to_string(command.batch->sheets) + "-sheets.pdf";
  }
  // As class.pdf's keys go to class-keys.pdf beside it.
  if (!made.keys.empty()) {
    made.keysFileName = made.fileName.substr(0, made.fileName.size() - 4) + "-keys.pdf";
  }
  return made;
}

SheetPreview previewSheet(const Options& command, SiteFile& site) {
  BatchRequest request = *command.batch;
  request.sheets = 1;
  BytesPort port;
  runBatch(request, site, port, [](const BatchSheet&, int) {});
  const PaperSize paper = command.paper;
  SheetPreview preview;
  if (command.arrangement.style == PageStyle::Classroom && port.content() != nullptr) {
    const ClassroomBook book = layOutClassroom(*port.content(), {paper, command.arrangement.large});
    for (std::size_t i = 0; i < book.pages.size(); ++i) {
      const bool worksheet = i < static_cast<std::size_t>(book.worksheetPages);
      (worksheet ? preview.worksheet : preview.key).push_back(classroomSvg(book, &book.pages[i]));
    }
    return preview;
  }
  const MarkedPages pages = layOutPages(port.bytes(), linesPerPage(paper), port.keyAt());
  for (std::size_t i = 0; i < pages.pages.size(); ++i) {
    (i < pages.pagesBefore ? preview.worksheet : preview.key)
        .push_back(printerSvg(pages.pages[i], paper));
  }
  return preview;
}

}  // namespace tabulon
