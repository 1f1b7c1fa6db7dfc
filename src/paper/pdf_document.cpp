#include "paper/pdf_document.hpp"

#include <cstdio>
#include <utility>

#include "devices/errors.hpp"
#include "paper/win_ansi.hpp"

namespace tabulon {

PdfDocument::PdfDocument(const char* who) : doc_(HPDF_New(nullptr, nullptr)), who_(who) {
  if (doc_ == nullptr) throw FatalError("Out of memory", who_);
  HPDF_SetCompressionMode(doc_, HPDF_COMP_ALL);
}

PdfDocument::~PdfDocument() {
  HPDF_Free(doc_);
}

void PdfDocument::failed() const {
  const HPDF_STATUS error = HPDF_GetError(doc_);
  // The library and its compressor fail this way when memory runs out (a set too large
  // for a memory limit): said as such, so the sheets are kept as after any failure.
  if (error == HPDF_FAILD_TO_ALLOC_MEM || error == HPDF_ZLIB_ERROR) {
    throw FatalError("Out of memory", who_);
  }
  char code[16];
  std::snprintf(code, sizeof code, "%04lX", static_cast<unsigned long>(error));
  throw FatalError("Cannot make the PDF (error " + std::string(code) + ")", who_);
}

void PdfDocument::describe(const PdfOptions& options) {
  const std::pair<HPDF_InfoType, const std::string*> fields[] = {
      {HPDF_INFO_TITLE, &options.title},
      {HPDF_INFO_SUBJECT, &options.subject},
      {HPDF_INFO_KEYWORDS, &options.keywords},
      {HPDF_INFO_CREATOR, &options.creator},
  };
  for (const auto& [type, text] : fields) {
    if (!text->empty()) HPDF_SetInfoAttr(doc_, type, winAnsiFromUtf8(*text).c_str());
  }
}

HPDF_Page PdfDocument::addPage() {
  HPDF_Page page = HPDF_AddPage(doc_);
  if (page == nullptr) failed();
  return page;
}

std::string PdfDocument::bytes() {
  // Without an error handler the library records failures, to be found here.
  if (HPDF_GetError(doc_) != HPDF_OK || HPDF_SaveToStream(doc_) != HPDF_OK) failed();
  std::string out(HPDF_GetStreamSize(doc_), '\0');
  auto size = static_cast<HPDF_UINT32>(out.size());
  HPDF_ReadFromStream(doc_, reinterpret_cast<HPDF_BYTE*>(out.data()), &size);
  out.resize(size);
  return out;
}

}  // namespace tabulon
