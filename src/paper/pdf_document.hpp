#pragma once
// One libharu document, freed however the rendering ends, for the PDF painters inside this
// library (it needs libharu's header): it carries
// the document information and is saved once to bytes in memory, with no creation date and
// no file identifier. Example: PdfDocument document("renderClassroomPdf"); add pages to
// document.doc(), then document.bytes() is the whole file.

#include <hpdf.h>

#include <string>

#include "paper/pdf_renderer.hpp"

namespace tabulon {

class PdfDocument {
 public:
  // `who` names the painter in the error a failure throws. Throws FatalError when out of memory.
  explicit PdfDocument(const char* who);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  HPDF_Doc doc() const { return doc_; }
  void describe(const PdfOptions& options);
  HPDF_Page addPage();
  // The whole file. Call once: libharu 2.3.0 reuses freed memory when a document is saved
  // to memory a second time. Throws FatalError when the library failed on the way.
  std::string bytes();

 private:
  [[noreturn]] void failed() const;
  HPDF_Doc doc_;
  const char* who_;
};

}  // namespace tabulon
