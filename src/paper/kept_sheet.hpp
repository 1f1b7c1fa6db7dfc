#pragma once
// A sheet that its destination could not take is kept, never lost: it is written as a PDF
// in the current folder or, failing that, in the temporary folder, and the error that ends
// the run says where. Example: a full disk under out/ gives the error "Cannot save
// out/sheet-417.pdf (disk full); the sheet was kept as /home/ann/sheet-417.pdf".

#include <optional>
#include <string>
#include <string_view>

#include "devices/errors.hpp"
#include "devices/printer.hpp"
#include "paper/pdf_renderer.hpp"

namespace tabulon {

// The sheet number without its blanks, " 417" being "417"; only letters, digits and dashes
// are kept, so the name stays inside its folder.
std::string sheetNumberText(std::string_view sheetNumber);
// "sheet-417", or "sheet" when the job has no number.
std::string sheetFileStem(const PrintJobInfo& info);
// The options for one sheet's PDF: the base options with the job's title and sheet number
// as title ("MATH WORKSHEET - WHOLE NUMBER ADDITION - SHEET # 417") and its settings as
// subject.
PdfOptions sheetPdfOptions(const PdfOptions& base, const PrintJobInfo& info);

// Writes the sheet as sheet-417.pdf (or the next free name) in the current folder, else the
// temporary folder; returns the absolute path written, or nothing when neither would take it.
std::optional<std::string> keepSheetAsPdf(std::string_view printerBytes, const PrintJobInfo& info,
                                          const PdfOptions& base);

// The same for a PDF already made, under stem.pdf or the next free name.
std::optional<std::string> keepPdf(std::string_view stem, std::string_view pdf);

// Keeps the sheet, then gives the error to throw: the problem in plain words ("Cannot reach
// the print service") followed by where the sheet was kept.
FatalError sheetNotDelivered(const std::string& problem, std::string_view printerBytes,
                             const PrintJobInfo& info, const PdfOptions& base);

}  // namespace tabulon
