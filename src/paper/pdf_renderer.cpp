#include "paper/pdf_renderer.hpp"

#include <hpdf.h>

#include <cstdio>

#include "devices/errors.hpp"
#include "paper/page_geometry.hpp"
#include "paper/win_ansi.hpp"

namespace tabulon {

std::string pdfCreator() {
  return "Tabulon " TABULON_VERSION;
}

namespace {

// The library's document, freed however the rendering ends.
struct Document {
  Document() : doc(HPDF_New(nullptr, nullptr)) {}
  ~Document() {
    if (doc != nullptr) HPDF_Free(doc);
  }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  HPDF_Doc doc;
};

[[noreturn]] void libraryFailed(HPDF_Doc doc) {
  char code[16];
  std::snprintf(code, sizeof code, "%04lX", static_cast<unsigned long>(HPDF_GetError(doc)));
  throw FatalError("Cannot make the PDF (error " + std::string(code) + ")", "renderPdf");
}

void describe(HPDF_Doc doc, const PdfOptions& options) {
  const std::pair<HPDF_InfoType, const std::string*> fields[] = {
      {HPDF_INFO_TITLE, &options.title},
      {HPDF_INFO_SUBJECT, &options.subject},
      {HPDF_INFO_KEYWORDS, &options.keywords},
      {HPDF_INFO_CREATOR, &options.creator},
  };
  for (const auto& [type, text] : fields) {
    if (!text->empty()) HPDF_SetInfoAttr(doc, type, winAnsiFromUtf8(*text).c_str());
  }
}

void drawPage(HPDF_Page page, HPDF_Font courier, const PageGeometry& g, const Page& paper) {
  HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(g.widthPt));
  HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(g.heightPt));
  if (paper.lines.empty()) return;
  HPDF_Page_BeginText(page);
  bool fontSet = false;
  Pitch pitch = Pitch::Pica;
  for (std::size_t n = 0; n < paper.lines.size(); ++n) {
    for (const Run& run : paper.lines[n].runs) {
      if (!fontSet || run.pitch != pitch) {
        HPDF_Page_SetFontAndSize(page, courier, static_cast<HPDF_REAL>(g.fontSizePt(run.pitch)));
        pitch = run.pitch;
        fontSet = true;
      }
      const std::string text = winAnsiFromCp437(run.text);
      HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(g.xPt(run.left)),
                        static_cast<HPDF_REAL>(g.baselinePt(static_cast<int>(n))), text.c_str());
    }
  }
  HPDF_Page_EndText(page);
}

// One document made a page at a time, so that a caller need not hold every page at once.
// Each document is saved once: libharu 2.3.0 reuses freed memory when a document is saved
// to memory a second time.
class PdfMaker {
 public:
  explicit PdfMaker(const PdfOptions& options) : geometry_(pageGeometry(options.paper)) {
    if (document_.doc == nullptr) throw FatalError("Out of memory", "renderPdf");
    HPDF_SetCompressionMode(document_.doc, HPDF_COMP_ALL);
    // WinAnsi keeps quotes and the grave accent straight; the standard encoding curls them.
    courier_ = HPDF_GetFont(document_.doc, "Courier", "WinAnsiEncoding");
    describe(document_.doc, options);
  }
  void add(const Page& paper) {
    HPDF_Page page = HPDF_AddPage(document_.doc);
    if (page == nullptr) libraryFailed(document_.doc);
    drawPage(page, courier_, geometry_, paper);
    ++pages_;
  }
  // The whole PDF; no pages give one blank page.
  std::string save() {
    HPDF_Doc doc = document_.doc;
    if (pages_ == 0) add(Page{});
    // Without an error handler the library records failures, to be found here.
    if (HPDF_GetError(doc) != HPDF_OK || HPDF_SaveToStream(doc) != HPDF_OK) libraryFailed(doc);
    std::string out(HPDF_GetStreamSize(doc), '\0');
    auto size = static_cast<HPDF_UINT32>(out.size());
    HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(out.data()), &size);
    out.resize(size);
    return out;
  }

 private:
  Document document_;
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
  const int lines = linesPerPage(options.paper);
  for (const std::string& sheet : sheets) {
    for (const Page& page : layOutPages(sheet, lines)) maker.add(page);
  }
  return maker.save();
}

std::string renderPdf(std::string_view printerBytes, const PdfOptions& options) {
  return renderPages(layOutPages(printerBytes, linesPerPage(options.paper)), options);
}

}  // namespace tabulon
