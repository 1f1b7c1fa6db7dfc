/*
 * Paints a ClassroomBook as PDF bytes, one PDF page per model page, each sized from the book.
 * renderClassroomPdf takes the three fonts once and hands each page to paint. paint strokes all of
 * a page's lines first, then writes all its texts in one text block, turning each top-down y into
 * PDF's bottom-up one.
 */
#include "paper/classroom_pdf.hpp"

#include <hpdf.h>

#include <span>

#include "paper/pdf_document.hpp"
#include "paper/win_ansi.hpp"

namespace tabulon {
namespace {

// Symbol keeps its minus sign where ASCII has the hyphen.
std::string symbolText(const std::string& utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    // The UTF-8 minus sign is three bytes; at += 2 and the loop's own step skip all of them, so
    // "−9" becomes "-9".
    if (utf8.compare(at, 3, "\u2212") == 0) {
      out.push_back('-');
      at += 2;
    } else {
      out.push_back(utf8[at]);
    }
  }
  return out;
}

struct Fonts {
  HPDF_Font regular, bold, symbol;
  HPDF_Font of(Face face) const {
    return face == Face::Bold ? bold : face == Face::Symbol ? symbol : regular;
  }
};

void paint(HPDF_Page page, const Fonts& fonts, const ClassroomBook& book, const ClassroomPage& p) {
  HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(book.width));
  HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(book.height));
  // Example: on a page 792 high, a baseline 72 points from the top lands at 720.
  const auto y = [&](double fromTop) { return static_cast<HPDF_REAL>(book.height - fromTop); };
  if (!p.lines.empty()) {
    HPDF_Page_SetLineCap(page, HPDF_ROUND_END);
    // Starting below any real width makes the first line set one; each change of width strokes the
    // path built so far, since one stroke has one width.
    double width = -1;
    for (const DrawnLine& l : p.lines) {
      if (l.width != width) {
        if (width >= 0) HPDF_Page_Stroke(page);
        HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(l.width));
        width = l.width;
      }
      HPDF_Page_MoveTo(page, static_cast<HPDF_REAL>(l.x1), y(l.y1));
      HPDF_Page_LineTo(page, static_cast<HPDF_REAL>(l.x2), y(l.y2));
    }
    HPDF_Page_Stroke(page);
  }
  if (p.texts.empty()) return;
  HPDF_Page_BeginText(page);
  Face face = Face::Regular;
  // Size 0 matches no sized text, so the first one sets the font; later texts switch only when
  // face or size changes.
  double size = 0;
  for (const PlacedText& t : p.texts) {
    if (t.face != face || t.size != size) {
      HPDF_Page_SetFontAndSize(page, fonts.of(t.face), static_cast<HPDF_REAL>(t.size));
      face = t.face;
      size = t.size;
    }
    // Symbol texts keep their bytes apart from the minus sign; the Helvetica faces take WinAnsi
    // bytes.
    const std::string text = t.face == Face::Symbol ? symbolText(t.text) : winAnsiFromUtf8(t.text);
    HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(t.x), y(t.y), text.c_str());
  }
  HPDF_Page_EndText(page);
}

}  // namespace

std::string renderClassroomPdf(const ClassroomBook& book, const PdfOptions& options) {
  PdfDocument document("renderClassroomPdf");
  HPDF_Doc doc = document.doc();
  const Fonts fonts{HPDF_GetFont(doc, "Helvetica", "WinAnsiEncoding"),
                    HPDF_GetFont(doc, "Helvetica-Bold", "WinAnsiEncoding"),
                    HPDF_GetFont(doc, "Symbol", nullptr)};
  document.describe(options);
  // A book with no pages still gives a document of one blank page.
  const ClassroomPage blank;
  const std::span<const ClassroomPage> pages =
      book.pages.empty() ? std::span<const ClassroomPage>(&blank, 1) : book.pages;
  for (const ClassroomPage& p : pages) paint(document.addPage(), fonts, book, p);
  return document.bytes();
}

}  // namespace tabulon
