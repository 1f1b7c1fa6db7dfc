/*
 * Turns a print job into a kept PDF and the error that reports it. The sheet number is filtered
 * once by sheetNumberText, and both the file stem and the PDF title are built from that text.
 * keepPdf tries the current folder, then the temporary folder, each through saveNewFile, which
 * picks a free numbered name. sheetNotDelivered renders and keeps the sheet first, then words the
 * error from where it went.
 */
#include "paper/kept_sheet.hpp"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "paper/new_file.hpp"

namespace tabulon {

std::string sheetNumberText(std::string_view sheetNumber) {
  std::string text;
  for (char c : sheetNumber) {
    // The cast keeps bytes above 127 from reaching isalnum as negative values; " 41/7" becomes
    // "417".
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') text.push_back(c);
  }
  return text;
}

std::string sheetFileStem(const PrintJobInfo& info) {
  const std::string number = sheetNumberText(info.sheetNumber);
  return number.empty() ? "sheet" : "sheet-" + number;
}

PdfOptions sheetPdfOptions(const PdfOptions& base, const PrintJobInfo& info) {
  PdfOptions options = base;
  const std::string number = sheetNumberText(info.sheetNumber);
  options.title = info.title;
  if (!number.empty()) {
    // Title "" and number "417" give "SHEET # 417"; a non-empty title gains " - " before it.
    options.title += std::string(info.title.empty() ? "" : " - ") + "SHEET # " + number;
  }
  options.subject = info.settings;
  return options;
}

std::optional<std::string> keepSheetAsPdf(std::string_view printerBytes, const PrintJobInfo& info,
                                          const PdfOptions& base) {
  return keepPdf(sheetFileStem(info), renderPdf(printerBytes, sheetPdfOptions(base, info)));
}

std::optional<std::string> keepPdf(std::string_view stem, std::string_view pdf) {
  std::error_code ignored;
  // The error_code overloads give an empty path rather than throwing, which the loop then skips.
  const std::filesystem::path folders[] = {std::filesystem::current_path(ignored),
                                           std::filesystem::temp_directory_path(ignored)};
  for (const auto& folder : folders) {
    if (folder.empty()) continue;
    try {
      // Only FileWriteError moves on to the next folder; any other exception leaves this function.
      return saveNewFile(folder, stem, ".pdf", pdf).string();
    } catch (const FileWriteError&) {
      // The next folder, then.
    }
  }
  return std::nullopt;
}

FatalError sheetNotDelivered(const std::string& problem, std::string_view printerBytes,
                             const PrintJobInfo& info, const PdfOptions& base) {
  const auto kept = keepSheetAsPdf(printerBytes, info, base);
  const std::string number = sheetNumberText(info.sheetNumber);
  const std::string where = number.empty() ? "printing a sheet" : "printing sheet " + number;
  if (!kept) return FatalError(problem + "; the sheet could not be kept anywhere either", where);
  return FatalError(problem + "; the sheet was kept as " + *kept, where);
}

}  // namespace tabulon
