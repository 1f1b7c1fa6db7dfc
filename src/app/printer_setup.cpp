/*
 * Builds the printer port a destination names and keeps typed pointers into it, so a run can later
 * ask what became of its sheets. makePrinter first refuses anything destinationProblem objects to.
 * It then picks a port family by destination kind: a PDF folder or file port, a print queue port
 * that renders each sheet as PDF and keeps a refused sheet, or a raw file port writing to a path
 * or to stdout. The PrinterSetup owns that port through a unique_ptr while the one matching
 * pointer among pdf, queue and raw aims into it. The member functions read through those pointers
 * and skip the others.
 */
#include "app/printer_setup.hpp"

#include <unistd.h>

#include <filesystem>
#include <span>
#include <stdexcept>

#include "paper/kept_sheet.hpp"
#include "paper/new_file.hpp"
#include "paper/pdf_port.hpp"
#include "platform/stop_signals.hpp"
#include "queue/print_queue_port.hpp"

namespace tabulon {
namespace {

namespace fs = std::filesystem;

// The PdfFolder kind always writes one file per sheet into the current folder, whatever the target
// says.
std::unique_ptr<PdfPort> pdfPort(const Destination& destination, const PdfOptions& options) {
  if (destination.kind == Destination::Kind::PdfFolder) {
    return std::make_unique<PdfFolderPort>(".", options);
  }
  // With the error_code, is_directory does not throw: a path that cannot be examined counts as no
  // folder and gets a single-file port unless it ends in "/".
  std::error_code error;
  // A folder named as the file, or a name that ends in "/": one file per sheet there (a
  // missing one was refused at start).
  if (fs::is_directory(destination.target, error) || destination.target.ends_with('/')) {
    return std::make_unique<PdfFolderPort>(destination.target, options);
  }
  return std::make_unique<PdfFilePort>(destination.target, options);
}

// A sheet a queue or raw printer did not take is kept as a PDF.
SheetKeeper keepingAsPdf(const PdfOptions& options) {
  // The keeper's result is the kept PDF's path; when keepSheetAsPdf yields nothing, it throws
  // rather than return an empty path.
  return [options](std::string_view bytes, const PrintJobInfo& info) {
    const std::optional<std::string> path = keepSheetAsPdf(bytes, info, options);
    if (!path) throw std::runtime_error("no folder would take it");
    return *path;
  };
}

// The documents of a queued class set: the halves of its sheets, arranged as asked.
HalvesRenderer rendererOfHalves(const PdfOptions& options, const SheetArrangement& arrangement) {
  // Half Key takes only key parts and Worksheet only worksheet parts; any other half takes both,
  // each sheet's worksheet before its key. The PDF options come from sheets.front(), so the vector
  // must not be empty.
  return [options, arrangement](const std::vector<QueuedSheet>& sheets, SheetHalf half) {
    std::vector<SplitSheet> split;
    split.reserve(sheets.size());
    for (const QueuedSheet& sheet : sheets) {
      split.push_back(splitSheet(sheet.bytes, sheet.keyAt, sheet.info, arrangement, options.paper));
    }
    // parts points into split, which is filled completely first, so no later growth moves what it
    // points at; parts with no pages are left out.
    std::vector<const SheetPart*> parts;
    for (const SplitSheet& sheet : split) {
      if (half != SheetHalf::Key && sheet.worksheet.pageCount > 0)
        parts.push_back(&sheet.worksheet);
      if (half != SheetHalf::Worksheet && sheet.key.pageCount > 0) parts.push_back(&sheet.key);
    }
    return renderSheetParts(
        parts, styledPdfOptions(sheetPdfOptions(options, sheets.front().info), arrangement));
  };
}

// A sheet a queue did not take is kept as the teacher chose it to look, its key after it.
SheetKeeper keepingInStyle(const PdfOptions& options, const SheetArrangement& arrangement) {
  // Only the classroom style changes the kept file; any other style keeps the plain PDF.
  if (arrangement.style != PageStyle::Classroom) return keepingAsPdf(options);
  return [options, arrangement](std::string_view bytes, const PrintJobInfo& info) {
    // Keys are forced together on a copy, so the kept file holds the worksheet followed by its key
    // without changing the caller's arrangement.
    SheetArrangement together = arrangement;
    together.keys = KeyOrder::Together;
    const SplitSheet sheet = splitSheet(bytes, std::string::npos, info, together, options.paper);
    // The span takes both parts when the key has pages, otherwise the worksheet alone.
    const SheetPart* const parts[] = {&sheet.worksheet, &sheet.key};
    const std::optional<std::string> path = keepPdf(
        sheetFileStem(info),
        renderSheetParts(std::span<const SheetPart* const>(parts, sheet.key.pageCount > 0 ? 2 : 1),
                         styledPdfOptions(sheetPdfOptions(options, info), arrangement)));
    if (!path) throw std::runtime_error("no folder would take it");
    return *path;
  };
}

std::unique_ptr<PrintQueuePort> queuePort(const Destination& destination, const PdfOptions& options,
                                          const SheetArrangement& arrangement,
                                          SheetKeeper keepSheet) {
  auto render = [options](std::string_view bytes, const PrintJobInfo& info) {
    return renderPdf(bytes, sheetPdfOptions(options, info));
  };
  // A keeper passed in wins; an empty one falls back to keepingInStyle. pendingStopSignal is
  // handed over for the port's own stop checks, unlike the raw port, which gets the caller's
  // waiting.
  auto port = std::make_unique<PrintQueuePort>(
      queueTargetOf(destination), render,
      keepSheet ? std::move(keepSheet) : keepingInStyle(options, arrangement), pendingStopSignal);
  port->arrange(arrangement, rendererOfHalves(options, arrangement));
  return port;
}

}  // namespace

QueueTarget queueTargetOf(const Destination& destination) {
  return {destination.target,
          destination.kind == Destination::Kind::RawQueue ? QueueFormat::Raw : QueueFormat::Pdf};
}

// Preference order: the newest saved PDF path, then the destination text with the queue's job note
// (for example "lp:QUEUE, " plus the note), else the destination text alone.
std::string PrinterSetup::lastPlace() const {
  if (pdf != nullptr && !pdf->saved().empty()) return pdf->saved().back().path;
  if (queue != nullptr && !queue->jobNote().empty()) {
    return destination.text + ", " + queue->jobNote();
  }
  return destination.text;
}

std::vector<std::string> PrinterSetup::savedLines() const {
  std::vector<std::string> lines = keptLines();
  if (pdf == nullptr) return lines;
  // The classroom page is named, as batch mode names it.
  const std::string style =
      arrangement.style == PageStyle::Classroom
          ? (arrangement.large ? " (classroom style, large)" : " (classroom style)")
          : "";
  for (const SavedSheet& saved : pdf->saved()) {
    lines.push_back(savedSheetLine({saved.sheetNumber + style, saved.path}));
  }
  return lines;
}

std::vector<std::string> PrinterSetup::keptLines() const {
  // A raw port's kept sheet is checked before a queue's; its pair is sheet number first, then
  // path.
  if (raw != nullptr && raw->keptOnStop()) {
    return {savedSheetLine(SavedSheet{raw->keptOnStop()->first, raw->keptOnStop()->second})};
  }
  if (queue == nullptr || !queue->keptOnStop()) return {};
  const KeptSheet& kept = *queue->keptOnStop();
  return {savedSheetLine(SavedSheet{kept.sheetNumber, kept.path})};
}

std::string checkDestination(const Destination& destination) {
  if (!destination.isQueue()) return {};
  return checkQueue(queueTargetOf(destination), pendingStopSignal);
}

void PrinterSetup::setKeywords(const std::string& keywords) {
  if (pdf != nullptr) pdf->setKeywords(keywords);
}

void PrinterSetup::finish() {
  if (pdf != nullptr) pdf->finish();
  if (queue != nullptr) queue->finish();
}

std::optional<std::string> destinationProblem(const Destination& destination,
                                              const SheetArrangement& arrangement) {
  std::error_code error;
  const fs::path path = destination.target;
  if (destination.kind == Destination::Kind::RawFile) {
    // A bare name such as "out.prn" has an empty parent path, so the current folder "." is checked
    // instead.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, error)) return "No such folder";
  }
  // A folder named with its "/" is where the sheets go, so it must be there already.
  if (destination.kind == Destination::Kind::PdfFile && destination.target.ends_with('/') &&
      !fs::is_directory(path, error)) {
    return "No such folder";
  }
  if (destination.kind == Destination::Kind::PdfFile && arrangement.keys == KeyOrder::Apart &&
      !destination.target.ends_with('/') && !fs::is_directory(path, error)) {
    // Found now, not once the worksheets' file is written and its keys cannot follow.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    // pathconf gives -1 when there is no limit or it cannot tell; 255 is used then. With a limit
    // of 255, a keys file name of 256 characters is refused.
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t limit = longest > 0 ? static_cast<std::size_t>(longest) : 255;
    if (keyPathOf(path, kKeysFileSuffix).filename().string().size() > limit) {
      return "File name too long for the answer keys' file beside it";
    }
  }
  // A path that does not exist passes; one that exists but is neither folder nor regular file,
  // such as a device or pipe, is refused.
  if (destination.kind == Destination::Kind::PdfFile && fs::exists(path, error) &&
      !fs::is_directory(path, error) && !fs::is_regular_file(path, error)) {
    // A device or pipe is no place for a file of pages, nor beside it in /dev.
    return "Not a file or folder a PDF can be written to";
  }
  return std::nullopt;
}

PrinterSetup makePrinter(const Destination& destination, PaperSize paper, PortWaiting waiting,
                         const SheetArrangement& arrangement, SheetKeeper keepSheet) {
  using Kind = Destination::Kind;
  // The same check main runs beforehand; here a problem becomes invalid_argument carrying the
  // destination text.
  if (auto problem = destinationProblem(destination, arrangement)) {
    throw std::invalid_argument(*problem + " (" + destination.text + ")");
  }
  PrinterSetup setup;
  setup.destination = destination;
  setup.arrangement = arrangement;
  PdfOptions options;
  options.paper = paper;
  switch (destination.kind) {
    case Kind::PdfFolder:
    case Kind::PdfFile: {
      std::unique_ptr<PdfPort> port = pdfPort(destination, options);
      // The arrangement is set on the port before ownership moves into setup.
      port->arrange(arrangement);
      setup.pdf = port.get();
      setup.port = std::move(port);
      break;
    }
    case Kind::Queue:
    case Kind::RawQueue: {
      std::unique_ptr<PrintQueuePort> port =
          queuePort(destination, options, arrangement, std::move(keepSheet));
      setup.queue = port.get();
      setup.port = std::move(port);
      break;
    }
    case Kind::RawFile:
    case Kind::RawStdout: {
      auto port = std::make_unique<RawFilePort>(
          destination.kind == Kind::RawStdout ? "-" : destination.target, std::move(waiting),
          keepingAsPdf(options));
      setup.raw = port.get();
      setup.port = std::move(port);
      break;
    }
  }
  return setup;
}

}  // namespace tabulon
