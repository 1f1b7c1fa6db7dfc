#include "paper/pdf_port.hpp"

#include <algorithm>
#include <chrono>
#include <new>
#include <span>
#include <utility>

#include "paper/classroom_pdf.hpp"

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

// The keys' file beside the sheets' one: class.pdf gives class-keys.pdf.
std::filesystem::path keysPathOf(const std::filesystem::path& path) {
  std::filesystem::path keys = path;
  keys.replace_filename(path.stem().string() + "-keys" + path.extension().string());
  return keys;
}

// The parts of the sheets in the order they are filed; keys: which halves.
template <typename Sheets>
std::vector<const SheetPart*> partsInOrder(const Sheets& sheets, std::size_t first, KeyOrder order,
                                           bool keys) {
  std::vector<const SheetPart*> parts;
  const auto add = [&parts](const SheetPart& part) {
    if (part.pageCount > 0) parts.push_back(&part);
  };
  if (order == KeyOrder::Together) {
    for (std::size_t n = first; n < sheets.size(); ++n) {
      add(sheets[n].parts.worksheet);
      add(sheets[n].parts.key);
    }
    return parts;
  }
  if (order == KeyOrder::Last || !keys) {
    for (std::size_t n = first; n < sheets.size(); ++n) add(sheets[n].parts.worksheet);
  }
  if (order == KeyOrder::Last || keys) {
    for (std::size_t n = first; n < sheets.size(); ++n) add(sheets[n].parts.key);
  }
  return parts;
}

void padForBothSides(SheetPart& part, bool duplex) {
  part.blankPageAfter = duplex && part.pageCount % 2 == 1;
  if (part.blankPageAfter) ++part.pageCount;
}

}  // namespace

SplitSheet splitSheet(std::string_view bytes, std::size_t keyAt, const PrintJobInfo& info,
                      const SheetArrangement& arrangement, PaperSize paper) {
  SplitSheet sheet;
  const bool classroom = arrangement.style == PageStyle::Classroom && info.content != nullptr;
  if (!classroom && arrangement.keys == KeyOrder::Together && !arrangement.duplex) {
    sheet.worksheet.bytes = bytes;
    sheet.worksheet.pageCount = layOutPages(bytes, linesPerPage(paper)).size();
    return sheet;
  }
  keyAt = std::min(keyAt, bytes.size());
  const MarkedPages laidOut = layOutPages(bytes, linesPerPage(paper), keyAt);
  sheet.worksheet.bytes = bytes.substr(0, keyAt);
  // The key is filed on its own, so it starts where the worksheet left the paper: in its
  // pitch, on the line below the form feed.
  if (keyAt < bytes.size()) {
    sheet.key.bytes = (laidOut.pitch == Pitch::Elite ? "\x1bM" : "") +
                      std::string(static_cast<std::size_t>(laidOut.line), '\n') +
                      std::string(bytes.substr(keyAt));
  }
  sheet.worksheet.pageCount = std::min(laidOut.pagesBefore, laidOut.pages.size());
  sheet.key.pageCount = laidOut.pages.size() - sheet.worksheet.pageCount;
  if (classroom) {
    ClassroomBook book = layOutClassroom(
        *info.content, {paper, arrangement.large,
                        languageNamed(arrangement.language).value_or(Language::English)});
    const auto split = book.pages.begin() +
                       std::min<std::ptrdiff_t>(book.worksheetPages,
                                                static_cast<std::ptrdiff_t>(book.pages.size()));
    sheet.worksheet.pages.assign(book.pages.begin(), split);
    sheet.key.pages.assign(split, book.pages.end());
    for (SheetPart* part : {&sheet.worksheet, &sheet.key}) {
      part->width = book.width;
      part->height = book.height;
      part->pageCount = part->pages.size();
    }
  }
  padForBothSides(sheet.worksheet, arrangement.duplex);
  padForBothSides(sheet.key, arrangement.duplex);
  return sheet;
}

std::string renderSheetParts(std::span<const SheetPart* const> parts, const PdfOptions& options) {
  const bool classroom =
      !parts.empty() && std::all_of(parts.begin(), parts.end(),
                                    [](const SheetPart* part) { return !part->pages.empty(); });
  if (classroom) {
    ClassroomBook book;
    book.width = parts.front()->width;
    book.height = parts.front()->height;
    for (const SheetPart* part : parts) {
      book.pages.insert(book.pages.end(), part->pages.begin(), part->pages.end());
      if (part->blankPageAfter) book.pages.emplace_back();
    }
    return renderClassroomPdf(book, options);
  }
  std::vector<PrintedPart> printed;
  printed.reserve(parts.size());
  for (const SheetPart* part : parts) printed.push_back({part->bytes, part->blankPageAfter});
  return renderParts(printed, options);
}

PdfOptions styledPdfOptions(PdfOptions options, const SheetArrangement& arrangement) {
  if (arrangement.style != PageStyle::Classroom) return options;
  options.keywords += std::string(options.keywords.empty() ? "" : ", ") + "classroom style" +
                      (arrangement.large ? ", large" : "") + ", language " + arrangement.language;
  return options;
}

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

void PdfPort::beginKey() {
  if (!job_) job_.emplace();
  keyAt_ = bytes_.size();
}

void PdfPort::endJob() {
  if (!job_) return;
  const PrintJobInfo info = std::move(*job_);
  job_.reset();
  const std::string bytes = std::move(bytes_);
  bytes_.clear();
  const std::size_t keyAt = std::exchange(keyAt_, std::string::npos);
  const PdfOptions options = styledPdfOptions(sheetPdfOptions(options_, info), arrangement_);
  try {
    SplitSheet sheet = splitSheet(bytes, keyAt, info, arrangement_, options_.paper);
    if (sheet.pages() == 0) return;
    const std::string path = file(std::move(sheet), info, options);
    saved_.push_back({sheetNumberText(info.sheetNumber), path});
  } catch (const FileWriteError& e) {
    throw sheetNotDelivered("Cannot save " + e.path() + " (" + fileFailureReason(e.error()) + ")",
                            bytes, info, options_);
  } catch (const std::bad_alloc&) {
    throw sheetNotDelivered("Out of memory", bytes, info, options_);
  }
}

std::string PdfFolderPort::file(SplitSheet sheet, const PrintJobInfo& info,
                                const PdfOptions& options) {
  const std::string stem = sheetFileStem(info);
  if (arrangement_.keys != KeyOrder::Apart || sheet.key.pageCount == 0) {
    const SheetPart* const parts[] = {&sheet.worksheet, &sheet.key};
    const std::size_t count = sheet.key.pageCount == 0 ? 1 : 2;
    return saveNewFile(folder_, stem, ".pdf",
                       renderSheetParts(std::span<const SheetPart* const>(parts, count), options))
        .string();
  }
  const SheetPart* const worksheet[] = {&sheet.worksheet};
  const SheetPart* const key[] = {&sheet.key};
  const std::string worksheetPath =
      saveNewFile(folder_, stem, ".pdf", renderSheetParts(worksheet, options)).string();
  const std::string keyPath =
      saveNewFile(folder_, stem + "-key", ".pdf", renderSheetParts(key, options)).string();
  return worksheetPath + ", key in " + keyPath;
}

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

PdfFilePort::PdfFilePort(std::filesystem::path path, PdfOptions options,
                         std::function<double()> seconds)
    : PdfPort(std::move(options)),
      seconds_(std::move(seconds)),
      file_(path),
      keysFile_(keysPathOf(path)) {}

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

void PdfFilePort::store(Part part, const std::string& pdf) {
  (part == Part::Sheets ? file_ : keysFile_).save(pdf);
}

std::string PdfFilePort::file(SplitSheet sheet, const PrintJobInfo& info,
                              const PdfOptions& options) {
  pages_ += sheet.pages();
  sheets_.push_back({info, options, std::move(sheet)});
  if (savedPages_ == 0 || pages_ >= 2 * savedPages_ || seconds_() - savedAt_ > 4 * saveLength_) {
    save();
  }
  return place();
}

std::string PdfFilePort::place() const {
  const auto shown = [](const OwnFile& file) {
    return file.path().empty() ? file.wanted().string() : file.path().string();
  };
  if (arrangement_.keys != KeyOrder::Apart) return shown(file_);
  return shown(file_) + ", keys in " + shown(keysFile_);
}

void PdfFilePort::save() {
  if (savedSheets_ == sheets_.size()) return;
  const double start = seconds_();
  try {
    const PdfOptions whole = wholeOptions(sheets_.begin(), sheets_.end());
    store(Part::Sheets,
          renderSheetParts(partsInOrder(sheets_, 0, arrangement_.keys, false), whole));
    if (arrangement_.keys == KeyOrder::Apart) {
      const std::vector<const SheetPart*> keys = partsInOrder(sheets_, 0, KeyOrder::Apart, true);
      PdfOptions keyOptions = whole;
      // The keys' file is titled as their headings are.
      for (auto at = keyOptions.title.find("MATH WORKSHEET"); at != std::string::npos;
           at = keyOptions.title.find("MATH WORKSHEET", at)) {
        keyOptions.title.replace(at, 14, "ANSWER KEY");
      }
      if (!keys.empty()) store(Part::Keys, renderSheetParts(keys, keyOptions));
    }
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
  const std::string path = place();
  for (auto& saved : saved_) saved.path = path;
}

void PdfFilePort::keepUnsaved(const std::string& problem) {
  const auto first = static_cast<std::ptrdiff_t>(savedSheets_);
  const std::size_t count = sheets_.size() - savedSheets_;
  const std::string from = sheetNumberText(sheets_[savedSheets_].info.sheetNumber);
  const std::string to = sheetNumberText(sheets_.back().info.sheetNumber);
  std::optional<std::string> kept;
  try {
    // Together in one file, each key after its worksheet or all after the last worksheet.
    const KeyOrder order =
        arrangement_.keys == KeyOrder::Together ? KeyOrder::Together : KeyOrder::Last;
    kept = keepPdf(sheetFileStem(sheets_[savedSheets_].info),
                   renderSheetParts(partsInOrder(sheets_, savedSheets_, order, false),
                                    wholeOptions(sheets_.begin() + first, sheets_.end())));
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
