/*
 * Builds the printer port for a destination and keeps the handles the program needs afterwards.
 * makePrinter picks a PDF folder, PDF file, print queue or raw file port. It owns that port
 * through setup.port, while pdf or queue point at the same object for their own calls. finish,
 * setKeywords and the listing methods go through those pointers, so each does nothing for kinds
 * that lack one.
 */
#include "platform/printer_setup.hpp"

#include <filesystem>
#include <stdexcept>

#include "paper/kept_sheet.hpp"
#include "paper/pdf_port.hpp"
#include "platform/terminal_host.hpp"
#include "queue/print_queue_port.hpp"

namespace tabulon {

std::string PrinterSetup::lastPlace() const {
  // Once a PDF port has saved anything, its most recent path is shown in place of the destination.
  if (pdf != nullptr && !pdf->saved().empty()) return pdf->saved().back().path;
  if (queue != nullptr && !queue->jobNote().empty()) {
    return destination.text + ", " + queue->jobNote();
  }
  return destination.text;
}

std::vector<std::string> PrinterSetup::savedLines() const {
  // A sheet the queue kept on stop comes first, then every sheet the PDF port filed, in filing
  // order.
  std::vector<std::string> lines = keptLines();
  if (pdf == nullptr) return lines;
  for (const SavedSheet& saved : pdf->saved()) lines.push_back(savedSheetLine(saved));
  return lines;
}

std::vector<std::string> PrinterSetup::keptLines() const {
  if (queue == nullptr || !queue->keptOnStop()) return {};
  const KeptSheet& kept = *queue->keptOnStop();
  return {savedSheetLine(SavedSheet{kept.sheetNumber, kept.path})};
}

std::string checkDestination(const Destination& destination) {
  // Only queue destinations are checked ahead of time; other kinds, and text that does not parse
  // as a queue, give an empty string.
  if (destination.kind != Destination::Kind::Queue &&
      destination.kind != Destination::Kind::RawQueue) {
    return {};
  }
  const std::optional<QueueTarget> target = parseQueueTarget(destination.text);
  if (!target) return {};
  return checkQueue(*target, pendingStopSignal);
}

void PrinterSetup::setKeywords(const std::string& keywords) {
  if (pdf != nullptr) pdf->setKeywords(keywords);
}

void PrinterSetup::finish() {
  if (pdf != nullptr) pdf->finish();
  if (queue != nullptr) queue->finish();
}

PrinterSetup makePrinter(const Destination& destination, PaperSize paper, PortWaiting waiting,
                         const SheetArrangement& arrangement) {
  using Kind = Destination::Kind;
  PrinterSetup setup;
  setup.destination = destination;
  PdfOptions options;
  options.paper = paper;
  // A sheet a queue or raw printer did not take is kept as a PDF.
  auto keep = [options](std::string_view bytes, const PrintJobInfo& info) {
    const std::optional<std::string> path = keepSheetAsPdf(bytes, info, options);
    if (!path) throw std::runtime_error("no folder would take it");
    return *path;
  };
  switch (destination.kind) {
    case Kind::PdfFolder:
    case Kind::PdfFile: {
      // The error_code overloads keep a failed check from throwing: a path that cannot be examined
      // reads as neither folder nor existing file and falls through to PdfFilePort.
      std::error_code error;
      std::unique_ptr<PdfPort> port;
      // A PdfFolder destination always writes to the current folder. A PdfFile target that is a
      // folder gets one file per sheet there, a device or pipe is refused, and a missing or
      // regular file becomes one file for the whole run.
      if (destination.kind == Kind::PdfFolder) {
        port = std::make_unique<PdfFolderPort>(".", options);
      } else if (std::filesystem::is_directory(destination.target, error)) {
        // A folder named as the file: one file per sheet there.
        port = std::make_unique<PdfFolderPort>(destination.target, options);
      } else if (std::filesystem::exists(destination.target, error) &&
                 !std::filesystem::is_regular_file(destination.target, error)) {
        // A device or pipe is no place for a file of pages, nor beside it in /dev.
        throw std::invalid_argument(destination.text +
                                    ": not a file or folder a PDF can be written to");
      } else {
        port = std::make_unique<PdfFilePort>(destination.target, options);
      }
      // The arrangement is set before the port is handed out, since PdfPort needs it before the
      // first sheet.
      port->arrange(arrangement);
      // pdf is a non-owning pointer taken before the move. Moving the unique_ptr keeps the object
      // where it is, so pdf stays valid as long as setup.port holds it.
      setup.pdf = port.get();
      setup.port = std::move(port);
      break;
    }
    case Kind::Queue:
    case Kind::RawQueue: {
      const std::optional<QueueTarget> target = parseQueueTarget(destination.text);
      if (!target) throw std::invalid_argument("not a print queue: " + destination.text);
      auto render = [options](std::string_view bytes, const PrintJobInfo& info) {
        return renderPdf(bytes, sheetPdfOptions(options, info));
      };
      auto port = std::make_unique<PrintQueuePort>(*target, render, keep, pendingStopSignal);
      // The arranged renderer splits every queued sheet again, then takes worksheets unless half
      // is Key and keys unless half is Worksheet, so any other value takes both. A half with no
      // pages is left out.
      port->arrange(arrangement, [options, arrangement](const std::vector<QueuedSheet>& sheets,
                                                        SheetHalf half) {
        std::vector<SplitSheet> split;
        split.reserve(sheets.size());
        for (const QueuedSheet& sheet : sheets) {
          split.push_back(
              splitSheet(sheet.bytes, sheet.keyAt, sheet.info, arrangement, options.paper));
        }
        // The parts point into split, which is complete before this loop starts, so no later
        // push_back into split can move them.
        std::vector<const SheetPart*> parts;
        for (const SplitSheet& sheet : split) {
          if (half != SheetHalf::Key && sheet.worksheet.pageCount > 0) {
            parts.push_back(&sheet.worksheet);
          }
          if (half != SheetHalf::Worksheet && sheet.key.pageCount > 0) parts.push_back(&sheet.key);
        }
        // The options come from the first sheet's info, so the whole batch carries that sheet's
        // title; front() needs sheets to be non-empty.
        return renderSheetParts(
            parts, styledPdfOptions(sheetPdfOptions(options, sheets.front().info), arrangement));
      });
      setup.queue = port.get();
      setup.port = std::move(port);
      break;
    }
    case Kind::RawFile:
    case Kind::RawStdout:
      // Only this kind uses waiting, which is moved in here; RawStdout is a RawFilePort whose
      // target is "-".
      setup.port = std::make_unique<RawFilePort>(
          destination.kind == Kind::RawStdout ? "-" : destination.target, std::move(waiting), keep);
      break;
  }
  return setup;
}

}  // namespace tabulon
