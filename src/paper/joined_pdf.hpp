#pragma once
// One PDF grown from parts that the PDF library rendered one at a time, so that a set of many
// sheets renders each page once and never holds more than one part's pages in the library. Each
// part's objects are numbered anew and added to the body as they come; the file at any moment is
// the body followed by a short end: the page tree (in the order asked for), the catalogue, the
// document information and the cross-reference table. The body only grows, so a file saved later
// starts with the same bytes as one saved before. Example:
//   JoinedPdf pdf;
//   const auto sheet = pdf.add(renderPdf(bytes, options));  // its pages' object numbers
//   file = pdf.bodyBytes() + pdf.end(sheet, options);

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "paper/new_file.hpp"
#include "paper/pdf_renderer.hpp"

namespace tabulon {

class JoinedPdf {
 public:
  // With a folder, a body past a megabyte moves to an unnamed file there (gone with the
  // process however it ends), so memory stays the same however large the set grows; without
  // one, or where the folder cannot hold such a file, it stays in memory. `destination` names
  // the file in the error when that file cannot be written (disk full).
  explicit JoinedPdf(std::filesystem::path folder = {}, std::string destination = {});
  ~JoinedPdf();
  JoinedPdf(const JoinedPdf&) = delete;
  JoinedPdf& operator=(const JoinedPdf&) = delete;

  // Adds a whole PDF the library made (a classic cross-reference table, one level of pages);
  // returns its pages' object numbers here, in order. Throws FatalError when it is not such a
  // file, FileWriteError when the body cannot be written.
  std::vector<std::uint32_t> add(std::string_view pdf);
  // The body as pieces of a file, to be written before end().
  std::vector<FilePiece> body() const;
  // The body read whole into memory.
  std::string bodyBytes() const { return bytesFrom(0); }
  // The end that makes body() a whole file of these pages, in this order.
  std::string end(std::span<const std::uint32_t> pages, const PdfOptions& options) const;
  // A whole file of the pages added from body offset `from` on (a mark() taken before they were
  // added), without the objects before it.
  std::string partFrom(std::size_t from, std::span<const std::uint32_t> pages,
                       const PdfOptions& options) const;
  std::size_t mark() const { return spooled_ + held_.size(); }
  // Drops what was added since the mark.
  void cutTo(std::size_t mark);

 private:
  // The end for the objects from `first` on, their offsets moved back by `shift`.
  std::string endOf(std::uint32_t first, std::size_t shift, std::span<const std::uint32_t> pages,
                    const PdfOptions& options, std::size_t endAt) const;
  std::string bytesFrom(std::size_t from) const;
  // Moves the bytes held in memory to the unnamed file once they are many.
  void spill();
  std::filesystem::path folder_;
  std::string destination_;
  int spool_ = -1;
  std::size_t spooled_ = 0;  // the body's bytes in the unnamed file, before those held
  std::string held_;
  std::vector<std::uint64_t> offsets_;  // of object n at n; 0 for the three written at the end
};

}  // namespace tabulon
