#include "paper/page_geometry.hpp"

#include <algorithm>

namespace tabulon {

PageGeometry pageGeometry(PaperSize paper) {
  PageGeometry g;
  g.widthPt = paper == PaperSize::A4 ? 595.276 : 612.0;
  g.heightPt = paper == PaperSize::A4 ? 841.89 : 792.0;
  g.linesPerPage = linesPerPage(paper);
  const double carriagePt = kLineUnits * 72.0 / kUnitsPerInch;
  g.scale = std::min(1.0, (g.widthPt - 2 * kMarginPt) / carriagePt);
  // The tallest glyph on line 1 and the deepest on the last line, centred in the page.
  const double blockPt =
      (g.linesPerPage - 1) * kLineSpacingPt + (kCourierTop + kCourierBottom) * 12.0;
  const double topPt = (g.heightPt - blockPt) / 2;
  g.firstBaselinePt = g.heightPt - topPt - kCourierTop * 12.0;
  return g;
}

}  // namespace tabulon
