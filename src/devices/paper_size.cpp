/*
 * Maps the command-line paper names to a PaperSize and gives each size its lines per page.
 */
#include "devices/paper_size.hpp"

namespace tabulon {

int linesPerPage(PaperSize paper) {
  return paper == PaperSize::A4 ? 70 : 66;
}

std::optional<PaperSize> paperSizeNamed(std::string_view name) {
  // Names match exactly, so "A4" or "Letter" gives nothing.
  if (name == "letter") return PaperSize::Letter;
  if (name == "a4") return PaperSize::A4;
  return std::nullopt;
}

}  // namespace tabulon
