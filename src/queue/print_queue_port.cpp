/*
 * Bytes gathered between beginJob and endJob become queue documents in one of three ways: the raw
 * bytes for a raw target, one PDF from renderPdf when no arrangement applies, or halves from
 * renderHalves otherwise. Every document goes through send, which sets two-sidedness and records
 * the job number and any paused-queue note. Keys of a last set wait in heldKeys_ until finish
 * renders them as one document. A failure other than a stop is recorded in givenUp_, so finish
 * keeps the held keys without trying the service again.
 */
#include "queue/print_queue_port.hpp"

#include <exception>
#include <utility>

#include "devices/errors.hpp"

namespace tabulon {
namespace {

// Strips spaces only, at both ends; "  417 " gives "417", and empty or all-space text gives "".
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Example: title "Math", number "417", part "answer key", PDF gives the title "Math - sheet 417 -
// answer key" and the name "sheet-417-key.pdf"; a blank title becomes "Tabulon". The bytes are
// only viewed, so they must outlive the document.
QueueDocument documentFor(std::string_view bytes, const PrintJobInfo& info, QueueFormat format,
                          std::string_view part = {}) {
  const std::string number = trimmed(info.sheetNumber);
  const std::string title = trimmed(info.title);
  QueueDocument document{bytes, title.empty() ? "Tabulon" : title, "sheet"};
  if (!number.empty()) {
    document.title += " - sheet " + number;
    document.name += "-" + number;
  }
  if (!part.empty()) {
    document.title += " - " + std::string(part);
    document.name += "-key";
  }
  document.name += format == QueueFormat::Pdf ? ".pdf" : ".prn";
  return document;
}

}  // namespace

PrintQueuePort::PrintQueuePort(QueueTarget target, SheetRenderer renderPdf, SheetKeeper keepSheet,
                               StopProbe stopRequested, QueueSubmitter submit)
    : target_(std::move(target)),
      renderPdf_(std::move(renderPdf)),
      keepSheet_(std::move(keepSheet)),
      stopRequested_(std::move(stopRequested)),
      submit_(std::move(submit)) {
  // With no submitter given, submitToQueue is used with default QueueBounds.
  if (!submit_) {
    submit_ = [](const QueueTarget& to, const QueueDocument& document, const StopProbe& stop) {
      return submitToQueue(to, document, stop);
    };
  }
}

void PrintQueuePort::arrange(const SheetArrangement& arrangement, HalvesRenderer render) {
  arrangement_ = arrangement;
  renderHalves_ = std::move(render);
}

void PrintQueuePort::send(const QueueDocument& document) {
  QueueDocument sent = document;
  // Raw targets never ask for two sides, even when arranged duplex.
  sent.twoSided = arrangement_.duplex && target_.format == QueueFormat::Pdf;
  const QueueReceipt receipt = submit_(target_, sent, stopRequested_);
  jobs_.push_back(receipt.jobId);
  if (receipt.paused) {
    jobNote_ =
        "job " + std::to_string(receipt.jobId) + " waits: queue " + receipt.queue + " is paused";
  }
}

void PrintQueuePort::endJob() {
  if (sheet_.empty()) return;
  // The port is ready for the next sheet whatever happens to this one.
  QueuedSheet queued{std::move(sheet_), std::exchange(keyAt_, std::string::npos), info_};
  // A moved-from string is not guaranteed empty, and the next job appends to it.
  sheet_.clear();
  const std::string& sheet = queued.bytes;
  const PrintJobInfo& info = queued.info;
  jobNote_.clear();

  // Halves are rendered only for a PDF target that has a renderer and an arrangement other than
  // together, one-sided and printer style. Anything else takes the single renderPdf path.
  const bool arranged = target_.format == QueueFormat::Pdf && renderHalves_ &&
                        (arrangement_.keys != KeyOrder::Together || arrangement_.duplex ||
                         arrangement_.style != PageStyle::Printer);
  std::string failure;
  try {
    if (target_.format == QueueFormat::Raw) {
      send(documentFor(sheet, info, QueueFormat::Raw));
    } else if (!arranged) {
      const std::string pdf = renderPdf_(sheet, info);
      send(documentFor(pdf, info, QueueFormat::Pdf));
    } else {
      const std::vector<QueuedSheet> one{queued};
      const KeyOrder keys = arrangement_.keys;
      const std::string pdf =
          renderHalves_(one, keys == KeyOrder::Together ? SheetHalf::Both : SheetHalf::Worksheet);
      send(documentFor(pdf, info, QueueFormat::Pdf));
      if (keys == KeyOrder::Apart) {
        send(documentFor(renderHalves_(one, SheetHalf::Key), info, QueueFormat::Pdf, "answer key"));
      }
      if (keys == KeyOrder::Last) {
        // Only the classroom page is typeset from what the sheet holds; the printer's page is
        // made from its bytes.
        if (arrangement_.style != PageStyle::Classroom) queued.info.content.reset();
        // The key is held with its full bytes and keyAt until finish renders every held key
        // together.
        heldKeys_.push_back(std::move(queued));
      }
    }
    // A success returns here, so only a caught error reaches the code below.
    return;
  } catch (const HostStopped&) {
    // Keeping the sheet takes a moment and no network: the stop waits for it.
    try {
      keptOnStop_ = KeptSheet{trimmed(info.sheetNumber), keepSheet_(sheet, info)};
    } catch (const std::exception&) {
      // Nothing more can be done for it on the way out.
    }
    // givenUp_ stays empty on a stop, so finish still checks the stop itself.
    throw;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  // Later sheets and finish see this and keep their keys instead of waiting on the service.
  givenUp_ = failure;
  throw FatalError(failure + "; " + keep(sheet, info), "printing to " + target_.destination());
}

void PrintQueuePort::finish() {
  if (heldKeys_.empty()) return;
  // The member is emptied before any throw, so a second finish does nothing.
  std::vector<QueuedSheet> held = std::move(heldKeys_);
  heldKeys_.clear();
  std::string numbers;
  for (const QueuedSheet& sheet : held) {
    numbers += (numbers.empty() ? "" : ", ") + trimmed(sheet.info.sheetNumber);
  }
  std::string failure;
  try {
    // A stop is checked before rendering, so the keys are kept rather than sent.
    if (stopRequested_ && stopRequested_() != 0) throw HostStopped{stopRequested_()};
    if (!givenUp_.empty()) throw QueueFailure(givenUp_);
    const std::string pdf = renderHalves_(held, SheetHalf::Key);
    QueueDocument document{pdf, "ANSWER KEYS - sheets " + numbers, "answer-keys.pdf"};
    send(document);
    return;
  } catch (const HostStopped&) {
    failure = "Stopped";
  } catch (const std::exception& error) {
    failure = error.what();
  }
  // The keys are kept with their worksheets, a file a sheet, so none is lost.
  std::string kept;
  // Each sheet is kept whole, worksheet with key.
  for (const QueuedSheet& sheet : held) {
    kept += (kept.empty() ? "" : ", ") + keep(sheet.bytes, sheet.info);
  }
  throw FatalError(failure + "; the answer keys of sheets " + numbers + " were not sent; " + kept,
                   "printing to " + target_.destination());
}

// keep never throws: a failure becomes part of the message.
std::string PrintQueuePort::keep(std::string_view sheet, const PrintJobInfo& info) const {
  try {
    return "sheet kept as " + keepSheet_(sheet, info);
  } catch (const std::exception& error) {
    return std::string("sheet not kept: ") + error.what();
  }
}

}  // namespace tabulon
