#pragma once
// Sheets for the web, made in memory by batch mode's own run: the PDF is byte for byte
// what `tabulon sheet ... --printer pdf:FILE` writes for the same options and seed, and
// the preview is the same pages as SVG, one <text> per run of characters at its place.

#include <functional>
#include <string>
#include <vector>

#include "devices/site_file.hpp"
#include "shell/options.hpp"

namespace tabulon {

struct MadeSheet {
  std::string pdf;
  std::string fileName;      // "sheet-417.pdf", "class-30-sheets.pdf"
  std::string keys;          // with the keys apart, their own file; else empty
  std::string keysFileName;  // "sheet-417-keys.pdf", "class-30-sheets-keys.pdf"
};

// Thrown when the sheets stopped being made because no one wants them any more.
struct SheetAbandoned {};

// The command's sheets as one PDF, seed given. Throws FatalError as batch mode does (a
// site file that cannot be read). stillWanted is asked after each sheet; when it says no,
// making stops with SheetAbandoned (a client that has gone, a server that is stopping).
MadeSheet makeSheetPdf(const Options& command, SiteFile& site,
                       const std::function<bool()>& stillWanted = {});

// Every page of the first sheet's worksheet and answer key as SVG pictures of the paper,
// drawn from the same page model and geometry as the PDF. The key starts where the
// printing marks it, whatever the pages say.
struct SheetPreview {
  std::vector<std::string> worksheet;
  std::vector<std::string> key;
};
SheetPreview previewSheet(const Options& command, SiteFile& site);

}  // namespace tabulon
