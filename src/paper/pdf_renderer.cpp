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

struct PdfDocument::Library {
  HPDF_Doc doc = nullptr;
  HPDF_Font courier = nullptr;
  PageGeometry geometry;

  ~Library() {
    if (doc != nullptr) HPDF_Free(doc);
  }
};

namespace {

[[noreturn]] void libraryFailed(HPDF_Doc doc) {
  char code[16];
  std::snprintf(code, sizeof code, "%04lX", static_cast<unsigned long>(HPDF_GetError(doc)));
  throw FatalError("Cannot make the PDF (error " + std::string(code) + ")", "renderPdf");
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

}  // namespace

PdfDocument::PdfDocument(const PdfOptions& options) : library_(std::make_unique<Library>()) {
  library_->geometry = pageGeometry(options.paper);
  // Without an error handler the library records failures, which bytes() reports.
  library_->doc = HPDF_New(nullptr, nullptr);
  if (library_->doc == nullptr) throw FatalError("Out of memory", "renderPdf");
  HPDF_SetCompressionMode(library_->doc, HPDF_COMP_ALL);
  // WinAnsi keeps quotes and the grave accent straight; the standard encoding curls them.
  library_->courier = HPDF_GetFont(library_->doc, "Courier", "WinAnsiEncoding");
  HPDF_SetInfoAttr(library_->doc, HPDF_INFO_CREATOR, winAnsiFromUtf8(options.creator).c_str());
  describe(options);
}

PdfDocument::~PdfDocument() = default;

void PdfDocument::describe(const PdfOptions& options) {
  const std::pair<HPDF_InfoType, const std::string*> fields[] = {
      {HPDF_INFO_TITLE, &options.title},
      {HPDF_INFO_SUBJECT, &options.subject},
      {HPDF_INFO_KEYWORDS, &options.keywords},
  };
  for (const auto& [type, text] : fields) {
    if (!text->empty()) HPDF_SetInfoAttr(library_->doc, type, winAnsiFromUtf8(*text).c_str());
  }
}

void PdfDocument::addPages(std::span<const Page> pages) {
  for (const Page& paper : pages) {
    HPDF_Page page = HPDF_AddPage(library_->doc);
    if (page == nullptr) libraryFailed(library_->doc);
    drawPage(page, library_->courier, library_->geometry, paper);
    ++pageCount_;
  }
}

std::string PdfDocument::bytes() {
  HPDF_Doc doc = library_->doc;
  if (HPDF_GetError(doc) != HPDF_OK || HPDF_SaveToStream(doc) != HPDF_OK) libraryFailed(doc);
  std::string out(HPDF_GetStreamSize(doc), '\0');
  auto size = static_cast<HPDF_UINT32>(out.size());
  HPDF_ReadFromStream(doc, reinterpret_cast<HPDF_BYTE*>(out.data()), &size);
  out.resize(size);
  HPDF_ResetStream(doc);
  return out;
}

std::string renderPdf(std::string_view printerBytes, const PdfOptions& options) {
  std::vector<Page> pages = layOutPages(printerBytes, linesPerPage(options.paper));
  if (pages.empty()) pages.emplace_back();
  PdfDocument document(options);
  document.addPages(pages);
  return document.bytes();
}

}  // namespace tabulon
