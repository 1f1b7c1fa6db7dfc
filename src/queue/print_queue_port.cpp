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
                               QueueSubmitter submit)
    : target_(std::move(target)),
      renderPdf_(std::move(renderPdf)),
      keepSheet_(std::move(keepSheet)),
      submit_(std::move(submit)) {}

void PrintQueuePort::endJob() {
  if (sheet_.empty()) return;
  // The port is ready for the next sheet whatever happens to this one.
  const std::string sheet = std::move(sheet_);
  sheet_.clear();
  const PrintJobInfo info = info_;

  std::string failure;
  try {
    if (target_.format == QueueFormat::Raw) {
      submit_(target_, documentFor(sheet, info, QueueFormat::Raw));
    } else {
      const std::string pdf = renderPdf_(sheet, info);
      submit_(target_, documentFor(pdf, info, QueueFormat::Pdf));
    }
    return;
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
