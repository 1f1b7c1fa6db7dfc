#pragma once
// What poppler's tools read in a PDF, for tests: the text as laid out, every word with its
// box, and the document information. Also a file size limit that stands in for a full disk.

#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "scratch_folder.hpp"

namespace tabulon::testing {

// While it lives, files cannot grow past a size (EFBIG, as on a full disk). Unlike a
// read-only folder this holds for root too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

bool popplerInstalled();
std::string readFile(const std::filesystem::path& path);

// The pages' text from pdftotext -layout, one string per page.
std::vector<std::string> pdfLayoutText(const std::string& pdf);

struct PdfWord {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points, from the top left corner
  std::string text;
};
struct PdfWordPage {
  double width = 0, height = 0;
  std::vector<PdfWord> words;
};
// Every word with its box, from pdftotext -bbox.
std::vector<PdfWordPage> pdfWords(const std::string& pdf);

// pdfinfo's fields: "Title", "Pages", "CreationDate"...
std::map<std::string, std::string> pdfInfo(const std::string& pdf);

}  // namespace tabulon::testing
