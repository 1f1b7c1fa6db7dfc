#include "paper/pdf_port.hpp"

#include <algorithm>

#include "paper/kept_sheet.hpp"

namespace tabulon {
namespace {

// Adds a text to a list of distinct ones, in the order first seen.
void note(std::vector<std::string>& list, const std::string& text) {
  if (!text.empty() && std::find(list.begin(), list.end(), text) == list.end()) {
    list.push_back(text);
  }
}

std::string joined(const std::vector<std::string>& list, const char* separator) {
  std::string out;
  for (const auto& text : list) out += (out.empty() ? "" : separator) + text;
  return out;
}

}  // namespace

std::string savedSheetLine(const SavedSheet& saved) {
  return (saved.sheetNumber.empty() ? std::string("sheet") : "sheet " + saved.sheetNumber) + ": " +
         saved.path;
}

void PdfPort::write(std::string_view bytes) {
  if (!job_) job_.emplace();
  bytes_.append(bytes);
}

void PdfPort::beginJob(const PrintJobInfo& info) {
  endJob();
  job_ = info;
}

void PdfPort::endJob() {
  if (!job_) return;
  const PrintJobInfo info = std::move(*job_);
  job_.reset();
  const std::string bytes = std::move(bytes_);
  bytes_.clear();
  const std::vector<Page> pages = layOutPages(bytes, linesPerPage(options_.paper));
  if (pages.empty()) return;
  try {
    const std::string path = file(pages, info, sheetPdfOptions(options_, info));
    saved_.push_back({sheetNumberText(info.sheetNumber), path});
  } catch (const FileWriteError& e) {
    throw sheetNotDelivered("Cannot save " + e.path() + " (" + fileFailureReason(e.error()) + ")",
                            bytes, info, options_);
  }
}

std::string PdfFolderPort::file(const std::vector<Page>& pages, const PrintJobInfo& info,
                                const PdfOptions& sheet) {
  return saveNewFile(folder_, sheetFileStem(info), ".pdf", renderPages(pages, sheet)).string();
}

PdfFilePort::PdfFilePort(std::filesystem::path path, PdfOptions options)
    : PdfPort(std::move(options)), file_(std::move(path)) {}

std::string PdfFilePort::file(const std::vector<Page>& pages, const PrintJobInfo& info,
                              const PdfOptions& sheet) {
  pages_.insert(pages_.end(), pages.begin(), pages.end());
  note(titles_, info.title);
  note(numbers_, sheetNumberText(info.sheetNumber));
  note(subjects_, sheet.subject);
  note(keywords_, sheet.keywords);
  PdfOptions whole = sheet;
  whole.title = joined(titles_, "; ");
  if (!numbers_.empty()) {
    whole.title += (whole.title.empty() ? "" : " - ") +
                   std::string(numbers_.size() == 1 ? "SHEET # " : "SHEETS # ") +
                   joined(numbers_, ", ");
  }
  whole.subject = joined(subjects_, "; ");
  whole.keywords = joined(keywords_, "; ");
  return save(renderPages(pages_, whole));
}

std::string PdfFilePort::save(const std::string& pdf) {
  file_.save(pdf);
  // Someone else's file took our name since the last sheet: every sheet moved with the file.
  const std::string path = file_.path().string();
  for (auto& saved : saved_) saved.path = path;
  return path;
}

}  // namespace tabulon
