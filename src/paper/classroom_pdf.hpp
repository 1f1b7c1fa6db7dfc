#pragma once
// The classroom page model painted as a PDF with the PDF reader's own base-14 fonts, so every
// text is found and copied as written: Helvetica and Helvetica-Bold in WinAnsi (× and ÷), and
// Symbol for the minus sign. Like the printer-style PDF it carries no creation date and no
// file identifier: the same book and options always give the same bytes.
// Example: renderClassroomPdf(layOutClassroom(content, {}), {.title = "..."}) is a Letter PDF.

#include <string>

#include "paper/classroom_layout.hpp"
#include "paper/pdf_renderer.hpp"

namespace tabulon {

// The page size comes from the book; the options give the document information. Throws
// FatalError when the PDF library fails (out of memory).
std::string renderClassroomPdf(const ClassroomBook& book, const PdfOptions& options);

}  // namespace tabulon
