/*
 * Turns each printed job into PDF. PdfPort gathers a job's printer bytes, marks where its answer
 * key begins, and at endJob splits them with splitSheet into worksheet and key parts for the
 * subclass's file(). PdfFolderPort gives each sheet new files of its own in a folder. PdfFilePort
 * adds each sheet's rendered pages to one growing document, or a worksheets and keys pair,
 * remembers marks so a sheet can be cut back out, and rewrites its file when pages or time have
 * grown enough. When a save fails, the sheets since the last good save are rendered again into one
 * file put aside by keepPdf and named in the FatalError thrown.
 */
#include "paper/pdf_port.hpp"

#include <algorithm>
#include <chrono>
#include <new>
#include <span>
#include <string_view>
#include <utility>

#include "paper/classroom_pdf.hpp"

#include "paper/kept_sheet.hpp"

namespace tabulon {
namespace {

// Adds a text to a list of distinct ones, in the order first seen.
void note(std::vector<std::string>& list, const std::string& text) {
  // Empty texts and repeats are skipped, so the list keeps the order in which each was first seen.
  if (!text.empty() && std::find(list.begin(), list.end(), text) == list.end()) {
    list.push_back(text);
  }
}

std::string joined(const std::vector<std::string>& list, const char* separator) {
  std::string out;
  // The separator goes only between items: {"A", "B"} with "; " gives "A; B".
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
  // Settings not listed come from the first sheet, so the range must not be empty. Two sheets
  // titled "X" with number texts "3" and "4" give "X - SHEETS # 3, 4".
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

void padForBothSides(SheetPart& part, bool duplex) {
  // Double-sided, an odd part gets a blank page so the next part starts on a front side: 3 pages
  // become 4.
  part.blankPageAfter = duplex && part.pageCount % 2 == 1;
  if (part.blankPageAfter) ++part.pageCount;
}

// The keys' file is titled as their headings are.
PdfOptions keysTitled(PdfOptions options) {
  constexpr std::string_view kSheetHeading = "MATH WORKSHEET";
  for (auto at = options.title.find(kSheetHeading); at != std::string::npos;
       at = options.title.find(kSheetHeading, at)) {
    options.title.replace(at, kSheetHeading.size(), "ANSWER KEY");
  }
  return options;
}

// Where a one-file set's body goes once it is large: beside the file, on the disk it fills
// anyway. None for a port with no path, whose files stay in memory.
std::filesystem::path spoolFolder(const std::filesystem::path& path) {
  if (path.empty()) return {};
  // A bare file name spools into the current folder.
  return path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
}

}  // namespace

SplitSheet splitSheet(std::string_view bytes, std::size_t keyAt, const PrintJobInfo& info,
                      const SheetArrangement& arrangement, PaperSize paper) {
  SplitSheet sheet;
  const bool classroom = arrangement.style == PageStyle::Classroom && info.content != nullptr;
  // Printer output with keys together and one-sided needs no split: the bytes stay whole as the
  // worksheet and the key part stays empty.
  if (!classroom && arrangement.keys == KeyOrder::Together && !arrangement.duplex) {
    sheet.worksheet.bytes = bytes;
    sheet.worksheet.pageCount = layOutPages(bytes, linesPerPage(paper)).size();
    return sheet;
  }
  // A job with no beginKey has keyAt npos, clamped here to the end, so its key stays empty.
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
  // pagesBefore also counts forms fed with nothing printed after them, so it is capped at the
  // pages laid out; the rest are the key's.
  sheet.worksheet.pageCount = std::min(laidOut.pagesBefore, laidOut.pages.size());
  sheet.key.pageCount = laidOut.pages.size() - sheet.worksheet.pageCount;
  // Classroom pages come from their own layout, split at its worksheet page count, and replace the
  // counts taken from the printer bytes.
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
  // Only when every part carries laid-out pages is the classroom book rendered; otherwise the
  // printer bytes are.
  const bool classroom =
      !parts.empty() && std::all_of(parts.begin(), parts.end(),
                                    [](const SheetPart* part) { return !part->pages.empty(); });
  if (classroom) {
    ClassroomBook book;
    book.width = parts.front()->width;
    book.height = parts.front()->height;
    for (const SheetPart* part : parts) {
      book.pages.insert(book.pages.end(), part->pages.begin(), part->pages.end());
      // An empty page stands for the double-sided padding.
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
  // No keywords, large, language "fr" gives "classroom style, large, language fr".
  options.keywords += std::string(options.keywords.empty() ? "" : ", ") + "classroom style" +
                      (arrangement.large ? ", large" : "") + ", language " + arrangement.language;
  return options;
}

std::string savedSheetLine(const SavedSheet& saved) {
  return (saved.sheetNumber.empty() ? std::string("sheet") : "sheet " + saved.sheetNumber) + ": " +
         saved.path;
}

void PdfPort::write(std::string_view bytes) {
  // Bytes written outside beginJob open a job without information, so endJob still files them.
  if (!job_) job_.emplace();
  bytes_.append(bytes);
}

void PdfPort::beginJob(const PrintJobInfo& info) {
  // Starting a job files the one before it.
  endJob();
  job_ = info;
}

void PdfPort::beginKey() {
  if (!job_) job_.emplace();
  keyAt_ = bytes_.size();
}

void PdfPort::endJob() {
  if (!job_) return;
  // The job's state is taken and reset before anything can throw, so a failure leaves the port
  // ready for the next job.
  const PrintJobInfo info = std::move(*job_);
  job_.reset();
  const std::string bytes = std::move(bytes_);
  bytes_.clear();
  const std::size_t keyAt = std::exchange(keyAt_, std::string::npos);
  const PdfOptions options = styledPdfOptions(sheetPdfOptions(options_, info), arrangement_);
  // Cleared so the FatalError handler below names only a file kept for this job.
  kept_.reset();
  try {
    SplitSheet sheet = splitSheet(bytes, keyAt, info, arrangement_, options_.paper);
    // A job that printed nothing gives no file and no entry.
    if (sheet.pages() == 0) return;
    const std::string path = file(std::move(sheet), info, options);
    saved_.push_back({sheetNumberText(info.sheetNumber), path});
  } catch (const FileWriteError& e) {
    throw sheetNotDelivered("Cannot save " + e.path() + " (" + fileFailureReason(e.error()) + ")",
                            bytes, info, options_);
  } catch (const std::bad_alloc&) {
    throw sheetNotDelivered("Out of memory", bytes, info, options_);
  } catch (const FatalError&) {
    if (kept_) saved_.push_back({sheetNumberText(info.sheetNumber), *std::exchange(kept_, {})});
    throw;
  }
}

void PdfPort::keepSheet(const std::string& problem, const PrintJobInfo& info,
                        std::string_view pdf) {
  // Always throws, naming the kept file when keepPdf found a place for it.
  kept_ = keepPdf(sheetFileStem(info), pdf);
  const std::string number = sheetNumberText(info.sheetNumber);
  const std::string where = number.empty() ? "printing a sheet" : "printing sheet " + number;
  if (!kept_) throw FatalError(problem + "; the sheet could not be kept anywhere either", where);
  throw FatalError(problem + "; the sheet was kept as " + *kept_, where);
}

std::string PdfFolderPort::file(SplitSheet sheet, const PrintJobInfo& info,
                                const PdfOptions& options) {
  const std::string stem = sheetFileStem(info);
  const SheetPart* const parts[] = {&sheet.worksheet, &sheet.key};
  const auto together = [&] {
    // Without key pages only the worksheet part is rendered.
    const std::size_t count = sheet.key.pageCount == 0 ? 1 : 2;
    return renderSheetParts(std::span<const SheetPart* const>(parts, count), options);
  };
  try {
    if (arrangement_.keys != KeyOrder::Apart || sheet.key.pageCount == 0) {
      return saveNewFile(folder_, stem, ".pdf", together()).string();
    }
    const SavedPair pair =
        saveNewPair(folder_, stem, "-key", ".pdf", renderSheetParts({parts, 1}, options),
                    renderSheetParts({parts + 1, 1}, options));
    return pair.sheets.string() + ", key in " + pair.keys.string();
  } catch (const FileWriteError& e) {
    // Kept whole, the key after its worksheet, as the teacher chose it to look.
    keepSheet("Cannot save " + e.path() + " (" + fileFailureReason(e.error()) + ")", info,
              together());
  }
}

double steadySeconds() {
  // The steady clock keeps the save timing unaffected by changes to the system clock.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

PdfFilePort::PdfFilePort(std::filesystem::path path, PdfOptions options,
                         std::function<double()> seconds)
    : PdfPort(std::move(options)),
      seconds_(std::move(seconds)),
      file_(path),
      pair_(path, kKeysFileSuffix),
      sheetsPdf_(spoolFolder(path), path.string()),
      keysPdf_(spoolFolder(path), pair_.keysPath().string()) {}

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
  // Keys are held until their worksheets come, so the pair is saved with both at once.
  if (part == Part::Keys) {
    keys_ = pdf;
  } else if (arrangement_.keys == KeyOrder::Apart) {
    pair_.save(pdf, std::exchange(keys_, {}));
  } else {
    file_.save(pdf);
  }
}

std::string PdfFilePort::file(SplitSheet sheet, const PrintJobInfo& info,
                              const PdfOptions& options) {
  const bool apart = arrangement_.keys == KeyOrder::Apart;
  // The marks of both growing files before this sheet, where it is cut back out if filing fails.
  Sheet filed{info, options, {}, {}, sheetsPdf_.mark(), keysPdf_.mark()};
  // Laid out already: what the sheet holds is read no more, and is a good part of the memory.
  filed.info.content.reset();
  // Each half rendered on its own, once; its pages join the file they go to.
  const auto render = [&options](const SheetPart& part) {
    const SheetPart* const parts[] = {&part};
    return renderSheetParts(parts, options);
  };
  try {
    if (sheets_.empty()) {
      fileFirst(sheet, filed);
    } else {
      if (sheet.worksheet.pageCount > 0) {
        filed.worksheetPages = sheetsPdf_.add(render(sheet.worksheet));
      }
      if (sheet.key.pageCount > 0) {
        filed.keyPages = (apart ? keysPdf_ : sheetsPdf_).add(render(sheet.key));
      }
    }
  } catch (...) {
    // A failed sheet leaves neither its single-sheet renders nor any of its pages in the growing
    // files.
    firstSheets_.reset();
    firstKeys_.reset();
    sheetsPdf_.cutTo(filed.sheetsMark);
    keysPdf_.cutTo(filed.keysMark);
    throw;
  }
  pages_ += sheet.pages();
  sheets_.push_back(std::move(filed));
  lastSheet_ = std::move(sheet);
  // Saves after the first sheet, when pages have doubled since the last save, or when more than
  // four times the last save's length has passed: saved at 10 pages, the next size save comes at
  // 20.
  if (savedPages_ == 0 || pages_ >= 2 * savedPages_ || seconds_() - savedAt_ > 4 * saveLength_) {
    save();
  }
  return place();
}

void PdfFilePort::fileFirst(const SplitSheet& sheet, Sheet& filed) {
  // The options of this sheet alone, since the file holds only it so far.
  const PdfOptions whole = wholeOptions(&filed, &filed + 1);
  std::vector<const SheetPart*> parts;
  for (const SheetPart* part : {&sheet.worksheet, &sheet.key}) {
    if (part->pageCount > 0) parts.push_back(part);
  }
  // Apart, the worksheet and key are rendered separately, the key titled as a key.
  if (arrangement_.keys == KeyOrder::Apart) {
    firstSheets_ = renderSheetParts(std::span(parts).first(1), whole);
    filed.worksheetPages = sheetsPdf_.add(*firstSheets_);
    if (parts.size() > 1) {
      firstKeys_ = renderSheetParts(std::span(parts).last(1), keysTitled(whole));
      filed.keyPages = keysPdf_.add(*firstKeys_);
    }
    return;
  }
  // Together, one render holds both halves, split by the worksheet's page count: 3 of 5 pages are
  // the worksheet's.
  firstSheets_ = renderSheetParts(parts, whole);
  std::vector<std::uint32_t> pages = sheetsPdf_.add(*firstSheets_);
  const auto split = pages.begin() +
                     static_cast<std::ptrdiff_t>(std::min(sheet.worksheet.pageCount, pages.size()));
  filed.worksheetPages.assign(pages.begin(), split);
  filed.keyPages.assign(split, pages.end());
}

std::vector<std::uint32_t> PdfFilePort::pageOrder(std::size_t first, KeyOrder order,
                                                  bool keys) const {
  std::vector<std::uint32_t> pages;
  const auto add = [&pages](const std::vector<std::uint32_t>& more) {
    pages.insert(pages.end(), more.begin(), more.end());
  };
  // Together: each sheet's worksheet followed by its key.
  if (order == KeyOrder::Together) {
    for (std::size_t n = first; n < sheets_.size(); ++n) {
      add(sheets_[n].worksheetPages);
      add(sheets_[n].keyPages);
    }
    return pages;
  }
  // Last gives all worksheets then all keys; Apart gives the worksheets or the keys, as `keys`
  // asks.
  if (order == KeyOrder::Last || !keys) {
    for (std::size_t n = first; n < sheets_.size(); ++n) add(sheets_[n].worksheetPages);
  }
  if (order == KeyOrder::Last || keys) {
    for (std::size_t n = first; n < sheets_.size(); ++n) add(sheets_[n].keyPages);
  }
  return pages;
}

std::string PdfFilePort::place() const {
  // Before the first save the name is only the one wanted.
  if (arrangement_.keys != KeyOrder::Apart) {
    return (file_.path().empty() ? file_.wanted() : file_.path()).string();
  }
  return (pair_.path().empty() ? pair_.wanted() : pair_.path()).string() + ", keys in " +
         pair_.keysPath().string();
}

void PdfFilePort::save() {
  // No sheet since the last save: nothing to write.
  if (savedSheets_ == sheets_.size()) return;
  const double start = seconds_();
  try {
    const PdfOptions whole = wholeOptions(sheets_.begin(), sheets_.end());
    const bool onDisk = !file_.wanted().empty();
    // Once a second sheet is filed, the single-sheet renders are dropped and every save comes from
    // the spooled bodies.
    if (sheets_.size() > 1) {
      firstSheets_.reset();
      firstKeys_.reset();
    } else if (firstSheets_) {
      // A file of one sheet is the one it has always been.
      const std::string keys = firstKeys_.value_or("");
      if (!onDisk) {
        // Keys first, so store holds them until the worksheets arrive.
        if (!keys.empty()) store(Part::Keys, keys);
        store(Part::Sheets, *firstSheets_);
      } else if (arrangement_.keys == KeyOrder::Apart) {
        pair_.save(*firstSheets_, keys);
      } else {
        file_.save(*firstSheets_);
      }
    }
    std::string keysEnd;
    if (firstSheets_) {
    } else if (arrangement_.keys == KeyOrder::Apart) {
      // The keys' end is made only when some sheet has key pages; an empty keysEnd means no keys
      // file.
      const std::vector<std::uint32_t> keys = pageOrder(0, KeyOrder::Apart, true);
      if (!keys.empty()) keysEnd = keysPdf_.end(keys, keysTitled(whole));
      if (!keys.empty() && !onDisk) store(Part::Keys, keysPdf_.bodyBytes() + keysEnd);
    }
    const std::string sheetsEnd =
        firstSheets_ ? std::string()
                     : sheetsPdf_.end(pageOrder(0, arrangement_.keys, false), whole);
    if (firstSheets_) {
    } else if (!onDisk) {
      store(Part::Sheets, sheetsPdf_.bodyBytes() + sheetsEnd);
    } else {
      // Written from where the body is, never copied whole into memory.
      std::vector<FilePiece> sheets = sheetsPdf_.body();
      sheets.push_back({sheetsEnd});
      if (arrangement_.keys == KeyOrder::Apart) {
        std::vector<FilePiece> keys;
        // Without key pages the pair gets no key pieces and writes the worksheets alone.
        if (!keysEnd.empty()) {
          keys = keysPdf_.body();
          keys.push_back({keysEnd});
        }
        pair_.save(sheets, keys);
      } else {
        file_.save(sheets);
      }
    }
  } catch (const FileWriteError& e) {
    keepUnsaved("Cannot save " + e.path() + " (" + fileFailureReason(e.error()) + ")");
  } catch (const std::bad_alloc&) {
    keepUnsaved("Out of memory");
  } catch (const FatalError& e) {
    keepUnsaved(e.what());
  }
  // keepUnsaved always throws, so these run only after a good save.
  savedSheets_ = sheets_.size();
  savedPages_ = pages_;
  savedAt_ = seconds_();
  // How long this save took, for timing the next one.
  saveLength_ = savedAt_ - start;
  // Someone else's file took our name since the last save: every sheet moved with the file.
  const std::string path = place();
  for (auto& saved : saved_) saved.path = path;
}

void PdfFilePort::keepUnsaved(const std::string& problem) {
  // The unsaved sheets run from savedSheets_ to the end; save returned early when there were none.
  const auto first = static_cast<std::ptrdiff_t>(savedSheets_);
  const std::size_t count = sheets_.size() - savedSheets_;
  const std::string from = sheetNumberText(sheets_[savedSheets_].info.sheetNumber);
  const std::string to = sheetNumberText(sheets_.back().info.sheetNumber);
  std::optional<std::string> kept;
  try {
    // Together in one file, each key after its worksheet or all after the last worksheet.
    const KeyOrder order =
        arrangement_.keys == KeyOrder::Together ? KeyOrder::Together : KeyOrder::Last;
    const PdfOptions options = wholeOptions(sheets_.begin() + first, sheets_.end());
    std::string pdf;
    // A single unsaved sheet is the last one filed, so it is rendered again from its parts.
    if (count == 1 && lastSheet_) {
      const SheetPart* const parts[] = {&lastSheet_->worksheet, &lastSheet_->key};
      pdf = renderSheetParts(
          std::span<const SheetPart* const>(parts, lastSheet_->key.pageCount == 0 ? 1 : 2),
          options);
    } else if (arrangement_.keys != KeyOrder::Apart) {
      // One file: its unsaved slice is cut from the sheet's mark, pages ordered worksheets and
      // keys as chosen.
      pdf = sheetsPdf_.partFrom(sheets_[savedSheets_].sheetsMark,
                                pageOrder(savedSheets_, order, false), options);
    } else {
      // The worksheets and keys from two files, joined anew: each half's pages as filed.
      JoinedPdf together;
      const std::vector<std::uint32_t> sheetPages = together.add(
          sheetsPdf_.partFrom(sheets_[savedSheets_].sheetsMark,
                              pageOrder(savedSheets_, KeyOrder::Apart, false), options));
      // The keys file unmoved since the mark means these sheets had no key pages.
      const std::vector<std::uint32_t> keyPages =
          keysPdf_.mark() == sheets_[savedSheets_].keysMark
              ? std::vector<std::uint32_t>{}
              : together.add(keysPdf_.partFrom(sheets_[savedSheets_].keysMark,
                                               pageOrder(savedSheets_, KeyOrder::Apart, true),
                                               options));
      // Worksheets first, then all the keys.
      std::vector<std::uint32_t> pages = sheetPages;
      pages.insert(pages.end(), keyPages.begin(), keyPages.end());
      pdf = together.bodyBytes() + together.end(pages, options);
    }
    kept = keepPdf(sheetFileStem(sheets_[savedSheets_].info), pdf);
  } catch (const std::bad_alloc&) {
    // Not kept: the error says so.
  } catch (const FatalError&) {
  }
  // Those sheets are settled, kept elsewhere or lost, and named where they are; so is the one
  // being filed, when it is among them.
  kept_ = kept;
  // Kept, the unsaved entries name the kept file; lost, they are dropped.
  if (kept) {
    for (std::size_t n = savedSheets_; n < saved_.size(); ++n) saved_[n].path = *kept;
  } else {
    saved_.resize(std::min(saved_.size(), savedSheets_));
  }
  // The growing files and the sheet list go back to the last save, so the next save holds only
  // sheets that reached disk.
  sheetsPdf_.cutTo(sheets_[savedSheets_].sheetsMark);
  keysPdf_.cutTo(sheets_[savedSheets_].keysMark);
  sheets_.resize(savedSheets_);
  pages_ = savedPages_;
  // Three sheets numbered "5" to "7" read "the 3 sheets since the last save (5 to 7)".
  const std::string which = count == 1
                                ? "the sheet"
                                : "the " + std::to_string(count) + " sheets since the last save (" +
                                      from + " to " + to + ")";
  const std::string where = to.empty() ? "printing a sheet" : "printing sheet " + to;
  // Always throws, as save relies on.
  if (!kept) throw FatalError(problem + "; " + which + " could not be kept anywhere either", where);
  throw FatalError(problem + "; " + which + (count == 1 ? " was" : " were") + " kept as " + *kept,
                   where);
}

}  // namespace tabulon
