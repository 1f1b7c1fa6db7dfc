#pragma once
// Printed pages as a PDF that looks like the sheet the dot-matrix printer gives: each
// paper page one PDF page, each run of characters in Courier at its pitch and place (see
// page_geometry.hpp). The file carries a title, subject, keywords and creator but no
// creation date and no file identifier, so the same bytes and options always give the same
// PDF. Example: renderPdf(bytes, {.paper = PaperSize::Letter, .title = "MATH WORKSHEET -
// WHOLE NUMBER ADDITION - SHEET # 417"}) is a Letter PDF with one page per printed form.

#include <span>
#include <string>
#include <string_view>

#include "devices/paper_size.hpp"
#include "paper/paper_model.hpp"

namespace tabulon {

// "Tabulon" and the program's version: who made the file.
std::string pdfCreator();

struct PdfOptions {
  PaperSize paper = PaperSize::Letter;
  std::string title = {};     // the worksheet title and sheet number
  std::string subject = {};   // the settings the sheet was made with
  std::string keywords = {};  // what makes it again, e.g. "seed 12345"
  std::string creator = pdfCreator();
};

// The pages as a whole PDF; no pages give one blank page. Throws FatalError when the PDF
// library fails (out of memory).
std::string renderPages(std::span<const Page> pages, const PdfOptions& options);

// Several jobs' printer bytes as one PDF, their pages in order: the same PDF as renderPages
// of all their pages, without holding all those pages at once.
std::string renderSheets(std::span<const std::string> sheets, const PdfOptions& options);

// A piece of a set as it goes into a file: printer bytes laid out from the top of a form in
// pica, and, for printing on both sides, a blank page after it (nothing drawn on it).
struct PrintedPart {
  std::string_view bytes;
  bool blankPageAfter = false;
};

// The parts' pages in order as one PDF; renderSheets of the same bytes when no part has a
// blank page after it.
std::string renderParts(std::span<const PrintedPart> parts, const PdfOptions& options);

// One job's printer bytes as a whole PDF, laid out on the options' paper.
std::string renderPdf(std::string_view printerBytes, const PdfOptions& options);

}  // namespace tabulon
