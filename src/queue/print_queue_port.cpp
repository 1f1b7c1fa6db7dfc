#include "queue/print_queue_port.hpp"

#include <exception>

#include "devices/errors.hpp"

namespace tabulon {
namespace {

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

QueueDocument documentFor(std::string_view bytes, const PrintJobInfo& info, QueueFormat format) {
  const std::string number = trimmed(info.sheetNumber);
  const std::string title = trimmed(info.title);
  QueueDocument document{bytes, title.empty() ? "Tabulon" : title, "sheet"};
  if (!number.empty()) {
    document.title += " - sheet " + number;
    document.name += "-" + number;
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
  if (!submit_) {
    submit_ = [](const QueueTarget& to, const QueueDocument& document, const StopProbe& stop) {
      return submitToQueue(to, document, stop);
    };
  }
}

void PrintQueuePort::endJob() {
  if (sheet_.empty()) return;
  // The port is ready for the next sheet whatever happens to this one.
  const std::string sheet = std::move(sheet_);
  sheet_.clear();
  const PrintJobInfo info = info_;
  jobNote_.clear();

  std::string failure;
  try {
    QueueReceipt receipt;
    if (target_.format == QueueFormat::Raw) {
      receipt = submit_(target_, documentFor(sheet, info, QueueFormat::Raw), stopRequested_);
    } else {
      const std::string pdf = renderPdf_(sheet, info);
      receipt = submit_(target_, documentFor(pdf, info, QueueFormat::Pdf), stopRequested_);
    }
    jobs_.push_back(receipt.jobId);
    if (receipt.paused) {
      jobNote_ =
          "job " + std::to_string(receipt.jobId) + " waits: queue " + receipt.queue + " is paused";
    }
    return;
  } catch (const HostStopped&) {
    // Keeping the sheet takes a moment and no network: the stop waits for it.
    try {
      keptOnStop_ = KeptSheet{trimmed(info.sheetNumber), keepSheet_(sheet, info)};
    } catch (const std::exception&) {
      // Nothing more can be done for it on the way out.
    }
    throw;
  } catch (const std::exception& error) {
    failure = error.what();
  }
  throw FatalError(failure + "; " + keep(sheet, info), "printing to " + target_.destination());
}

std::string PrintQueuePort::keep(std::string_view sheet, const PrintJobInfo& info) const {
  try {
    return "sheet kept as " + keepSheet_(sheet, info);
  } catch (const std::exception& error) {
    return std::string("sheet not kept: ") + error.what();
  }
}

}  // namespace tabulon
