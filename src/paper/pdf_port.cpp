#include "paper/pdf_port.hpp"

#include <algorithm>
#include <chrono>
#include <new>
#include <span>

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

// The options of a file of several sheets: their titles, numbers, settings and keywords.
template <typename Iterator>
PdfOptions wholeOptions(Iterator first, Iterator last) {
  std::vector<std::string> titles, numbers, subjects, keywords;
  for (auto sheet = first; sheet != last; ++sheet) {
    note(titles, sheet->info.title);
    note(numbers, sheetNumberText(sheet->info.sheetNumber));
    note(subjects, sheet->options.subject);
    note(keywords, sheet->options.keywords);
  }
  PdfOptions whole = first->options;
  whole.title = joined(titles, "; ");
  if (!numbers.empty()) {
    whole.title += (whole.title.empty() ? "" : " - ") +
                   std::string(numbers.size() == 1 ? "SHEET # " : "SHEETS # ") +
                   joined(numbers, ", ");
  }
  whole.subject = joined(subjects, "; ");
  whole.keywords = joined(keywords, "; ");
  return whole;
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
    const std::string path = file(pages, bytes, info, sheetPdfOptions(options_, info));
    saved_.push_back({sheetNumberText(info.sheetNumber), path});
  } catch (const FileWriteError& e) {
    throw sheetNotDelivered("Cannot save " + e.path() + " (" + fileFailureReason(e.error()) + ")",
                            bytes, info, options_);
  } catch (const std::bad_alloc&) {
    throw sheetNotDelivered("Out of memory", bytes, info, options_);
  }
}

std::string PdfFolderPort::file(const std::vector<Page>& pages, std::string_view,
                                const PrintJobInfo& info, const PdfOptions& sheet) {
  return saveNewFile(folder_, sheetFileStem(info), ".pdf", renderPages(pages, sheet)).string();
}

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

PdfFilePort::PdfFilePort(std::filesystem::path path, PdfOptions options,
                         std::function<double()> seconds)
    : PdfPort(std::move(options)), seconds_(std::move(seconds)), file_(std::move(path)) {}

PdfFilePort::~PdfFilePort() {
  try {
    save();
  } catch (...) {
    // The unsaved sheets were kept elsewhere if they could be; nobody is left to tell.
  }
}

void PdfFilePort::finish() {
  save();
}

void PdfFilePort::store(const std::string& pdf) {
  file_.save(pdf);
}

std::string PdfFilePort::file(const std::vector<Page>& pages, std::string_view bytes,
                              const PrintJobInfo& info, const PdfOptions& sheet) {
  sheets_.push_back({info, sheet});
  bytes_.emplace_back(bytes);
  pages_ += pages.size();
  if (savedPages_ == 0 || pages_ >= 2 * savedPages_ || seconds_() - savedAt_ > 4 * saveLength_) {
    save();
  }
  return file_.path().empty() ? file_.wanted().string() : file_.path().string();
}

void PdfFilePort::save() {
  if (savedSheets_ == sheets_.size()) return;
  const double start = seconds_();
  try {
    store(renderSheets(bytes_, wholeOptions(sheets_.begin(), sheets_.end())));
  } catch (const FileWriteError& e) {
    keepUnsaved("Cannot save " + e.path() + " (" + fileFailureReason(e.error()) + ")");
  } catch (const std::bad_alloc&) {
    keepUnsaved("Out of memory");
  } catch (const FatalError& e) {
    keepUnsaved(e.what());
  }
  savedSheets_ = sheets_.size();
  savedPages_ = pages_;
  savedAt_ = seconds_();
  saveLength_ = savedAt_ - start;
  // Someone else's file took our name since the last save: every sheet moved with the file.
  const std::string path = file_.path().string();
  for (auto& saved : saved_) saved.path = path;
}

void PdfFilePort::keepUnsaved(const std::string& problem) {
  const auto first = static_cast<std::ptrdiff_t>(savedSheets_);
  const std::size_t count = sheets_.size() - savedSheets_;
  const std::string from = sheetNumberText(sheets_[savedSheets_].info.sheetNumber);
  const std::string to = sheetNumberText(sheets_.back().info.sheetNumber);
  std::optional<std::string> kept;
  try {
    const std::span<const std::string> unsaved(bytes_.begin() + first, bytes_.end());
    kept = keepPdf(sheetFileStem(sheets_[savedSheets_].info),
                   renderSheets(unsaved, wholeOptions(sheets_.begin() + first, sheets_.end())));
  } catch (const std::bad_alloc&) {
    // Not kept: the error says so.
  } catch (const FatalError&) {
  }
  // Those sheets are settled, kept elsewhere or lost, and named where they are.
  if (kept) {
    for (std::size_t n = savedSheets_; n < saved_.size(); ++n) saved_[n].path = *kept;
  } else {
    saved_.resize(std::min(saved_.size(), savedSheets_));
  }
  bytes_.resize(savedSheets_);
  sheets_.resize(savedSheets_);
  pages_ = savedPages_;
  const std::string which = count == 1
                                ? "the sheet"
                                : "the " + std::to_string(count) + " sheets since the last save (" +
                                      from + " to " + to + ")";
  const std::string where = to.empty() ? "printing a sheet" : "printing sheet " + to;
  if (!kept) throw FatalError(problem + "; " + which + " could not be kept anywhere either", where);
  throw FatalError(problem + "; " + which + (count == 1 ? " was" : " were") + " kept as " + *kept,
                   where);
}

}  // namespace tabulon
