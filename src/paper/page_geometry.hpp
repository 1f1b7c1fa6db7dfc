#pragma once
// Where the printer's lines fall on a PDF page, in points (1/72 in). Lines are 11.4 pt
// apart (6.3 lines per inch: 66 lines fill US Letter inside a quarter-inch margin, and A4
// takes 70 the same way), and the block of lines is centred top to bottom. Characters are
// Courier, 12 pt in pica and 10 pt in elite: 7.2 pt and 6 pt wide, 10 and 12 to the inch.
// The carriage's 8 inches start a quarter inch from the left edge. A4 is narrower than
// 8.5 in, so there everything across is scaled down to keep that quarter inch each side:
// Courier 11.65 pt in pica, 10.3 characters to the inch.
// Example: on Letter, line 1 of a page has its baseline at 763.2 pt and column 1 starts at
// 18 pt; a pica character at column 80 ends at 594 pt, a quarter inch from the right edge.

#include "devices/paper_size.hpp"
#include "paper/paper_model.hpp"

namespace tabulon {

// How far a Courier glyph reaches above and below its baseline, per point of size.
inline constexpr double kCourierTop = 0.805;
inline constexpr double kCourierBottom = 0.250;
inline constexpr double kMarginPt = 18.0;
inline constexpr double kLineSpacingPt = 11.4;

struct PageGeometry {
  double widthPt = 0;
  double heightPt = 0;
  int linesPerPage = 0;
  double scale = 1;            // across only: 1 on Letter, a little less on A4
  double firstBaselinePt = 0;  // from the bottom edge, as PDF counts

  double fontSizePt(Pitch pitch) const { return (pitch == Pitch::Pica ? 12.0 : 10.0) * scale; }
  // The left edge of a place on the line, given in sixtieths of an inch from the margin.
  double xPt(int units) const { return kMarginPt + units * 72.0 / kUnitsPerInch * scale; }
  // The baseline of a line, 0 being the top line of the form.
  double baselinePt(int line) const { return firstBaselinePt - line * kLineSpacingPt; }
};

PageGeometry pageGeometry(PaperSize paper);

}  // namespace tabulon
