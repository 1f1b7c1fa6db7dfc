/*
 * Wraps poppler's command-line tools for tests. Each reader writes the PDF bytes to a scratch
 * file, runs one tool on it through a shell pipe and parses what the tool prints: at form feeds
 * into pages, as -bbox HTML lines where each page tag opens a page for the word lines after it, or
 * as key: value lines. FileSizeLimit lowers the soft file size limit and ignores SIGXFSZ until it
 * is destroyed.
 */
#include "pdf_tools.hpp"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tabulon::testing {
namespace {

// Reads the command's standard output in chunks until fread gives zero; a failed popen gives an
// empty string, like a command that printed nothing.
std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

// Runs a poppler tool on the PDF, kept in a scratch file meanwhile.
std::string onPdf(const std::string& tool, const std::string& pdf) {
  ScratchFolder scratch;
  const auto file = scratch.path() / "in.pdf";
  std::ofstream(file, std::ios::binary) << pdf;
  // The "-" sends pdftotext's text to standard output, and 2>&1 folds the tool's error messages
  // into the returned text.
  return run(tool + " '" + file.string() + "' " + (tool == "pdfinfo" ? "" : "-") + " 2>&1");
}

double attribute(const std::string& tag, const std::string& name) {
  const auto at = tag.find(" " + name + "=\"");
  // The value starts past the space, the name, '=' and '"'; for ` xMin="12.5"` it starts 7
  // characters after the space, and atof stops at the closing quote, giving 12.5. A missing
  // attribute gives 0.
  return at == std::string::npos ? 0 : std::atof(tag.c_str() + at + name.size() + 3);
}

std::string unescaped(std::string text) {
  // &amp; comes last, so &amp;lt; ends as the literal &lt; rather than <.
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities) {
    for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, std::string(entity).size(), character);
    }
  }
  return text;
}

}  // namespace

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  ::getrlimit(RLIMIT_FSIZE, &saved_);
  // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process;
  // the old handler is kept for the destructor.
  previous_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved_;
  limit.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, previous_);
}

bool popplerInstalled() {
  return std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null") == 0;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> pdfLayoutText(const std::string& pdf) {
  std::vector<std::string> pages;
  std::istringstream text(onPdf("pdftotext -layout", pdf));
  std::string page;
  while (std::getline(text, page, '\f')) pages.push_back(page);
  // pdftotext ends the last page with a form feed too.
  if (!pages.empty() && pages.back().find_first_not_of('\n') == std::string::npos) pages.pop_back();
  return pages;
}

std::vector<PdfWordPage> pdfWords(const std::string& pdf) {
  std::vector<PdfWordPage> pages;
  std::istringstream html(onPdf("pdftotext -bbox", pdf));
  std::string line;
  while (std::getline(html, line)) {
    if (line.find("<page ") != std::string::npos) {
      pages.push_back({attribute(line, "width"), attribute(line, "height"), {}});
    } else if (line.find("<word ") != std::string::npos && !pages.empty()) {
      // Word lines before any page tag are dropped; the text is what lies between the first '>'
      // and the last </word>.
      const auto open = line.find('>');
      const auto close = line.rfind("</word>");
      pages.back().words.push_back({attribute(line, "xMin"), attribute(line, "yMin"),
                                    attribute(line, "xMax"), attribute(line, "yMax"),
                                    unescaped(line.substr(open + 1, close - open - 1))});
    }
  }
  return pages;
}

std::map<std::string, std::string> pdfInfo(const std::string& pdf) {
  std::map<std::string, std::string> fields;
  std::istringstream text(onPdf("pdfinfo", pdf));
  std::string line;
  while (std::getline(text, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const auto value = line.find_first_not_of(' ', colon + 1);
    // The key is what comes before the first colon and the value starts at its first non-blank, so
    // "Pages:   3" gives Pages → 3; a repeated key keeps its last value.
    fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
  }
  return fields;
}

}  // namespace tabulon::testing
