/*
 * Turns laid-out printer pages into a PDF through the Haru library. Every public entry point
 * builds one PdfMaker, feeds it Page values one at a time, and calls save once at the end.
 * drawPage sets each page's size from the paper's geometry and writes each run in Courier at its
 * pitch, its text turned from code page 437 into WinAnsi.
 */
#include "paper/pdf_renderer.hpp"

#include <hpdf.h>

#include "paper/page_geometry.hpp"
#include "paper/pdf_document.hpp"
#include "paper/win_ansi.hpp"
#include "tabulon_version.hpp"

namespace tabulon {

std::string pdfCreator() {
  return "Tabulon " TABULON_VERSION;
}

namespace {

// Width and height are set even for a page with no lines, so a blank page still has the paper's
// size; such a page opens no text object at all.
void drawPage(HPDF_Page page, HPDF_Font courier, const PageGeometry& g, const Page& paper) {
  HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(g.widthPt));
  HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(g.heightPt));
  if (paper.lines.empty()) return;
  HPDF_Page_BeginText(page);
  bool fontSet = false;
  Pitch pitch = Pitch::Pica;
  for (std::size_t n = 0; n < paper.lines.size(); ++n) {
    for (const Run& run : paper.lines[n].runs) {
      // The font is set on the first run and again only when the pitch changes, so a page all in
      // pica sets it once; the starting Pica value never skips that first call, because fontSet
      // forces it.
      if (!fontSet || run.pitch != pitch) {
        HPDF_Page_SetFontAndSize(page, courier, static_cast<HPDF_REAL>(g.fontSizePt(run.pitch)));
        pitch = run.pitch;
        fontSet = true;
      }
      const std::string text = winAnsiFromCp437(run.text);
      // The baseline comes from the line's index n on the page, so an empty line still takes its
      // vertical place and the lines below it stay put.
      HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(g.xPt(run.left)),
                        static_cast<HPDF_REAL>(g.baselinePt(static_cast<int>(n))), text.c_str());
    }
  }
  HPDF_Page_EndText(page);
}

// One document made a page at a time, so that a caller need not hold every page at once.
class PdfMaker {
 public:
  explicit PdfMaker(const PdfOptions& options)
      : document_("renderPdf"), geometry_(pageGeometry(options.paper)) {
    // WinAnsi keeps quotes and the grave accent straight; the standard encoding curls them.
    courier_ = HPDF_GetFont(document_.doc(), "Courier", "WinAnsiEncoding");
    document_.describe(options);
  }
  void add(const Page& paper) {
    drawPage(document_.addPage(), courier_, geometry_, paper);
    ++pages_;
  }
  // The whole PDF; no pages give one blank page.
  std::string save() {
    if (pages_ == 0) add(Page{});
    return document_.bytes();
  }

 private:
  PdfDocument document_;
  PageGeometry geometry_;
  HPDF_Font courier_ = nullptr;
  std::size_t pages_ = 0;
};

}  // namespace

std::string renderPages(std::span<const Page> pages, const PdfOptions& options) {
  PdfMaker maker(options);
  for (const Page& page : pages) maker.add(page);
  return maker.save();
}

std::string renderSheets(std::span<const std::string> sheets, const PdfOptions& options) {
  PdfMaker maker(options);
  // Lines per page are taken once from the paper. Each sheet is laid out from its own start, so a
  // sheet begins on a new page rather than on the previous sheet's last page.
  const int lines = linesPerPage(options.paper);
  for (const std::string& sheet : sheets) {
    for (const Page& page : layOutPages(sheet, lines)) maker.add(page);
  }
  return maker.save();
}

std::string renderParts(std::span<const PrintedPart> parts, const PdfOptions& options) {
  PdfMaker maker(options);
  const int lines = linesPerPage(options.paper);
  for (const PrintedPart& part : parts) {
    for (const Page& page : layOutPages(part.bytes, lines)) maker.add(page);
    // The blank page is a Page with no lines, added like any other, so it has the paper's size and
    // nothing drawn.
    if (part.blankPageAfter) maker.add(Page{});
  }
  return maker.save();
}

std::string renderPdf(std::string_view printerBytes, const PdfOptions& options) {
  return renderPages(layOutPages(printerBytes, linesPerPage(options.paper)), options);
}

}  // namespace tabulon
