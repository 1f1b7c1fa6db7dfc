#pragma once
// The classroom page: a sheet's content typeset for young pupils, as a page model of placed
// texts and drawn lines that any painter (the PDF here, an SVG in a browser) draws as is.
// Worksheet pages come first, then the answer key. Coordinates are points (1/72 in) from the
// top left corner of the page, y growing downwards; a text's y is its baseline.
// Numerals are Helvetica at 18 pt (24 pt when large); a negative number's sign is a true
// minus sign from the Symbol font, drawn against its digits ("−9,459"), and an operator
// always stands apart from the number it works on.
// Every word is in the language chosen, from its catalogue, and every number in its style;
// long division is drawn as that country's pupils write it: the bracket with the quotient over
// the dividend (en), the row "4015 : 12 =" with the working below (de), or the "potence", the
// divisor right of the dividend behind a corner and the quotient under it (fr, es).
// Example: layOutClassroom(content, {.paper = PaperSize::A4}) gives one A4 worksheet page
// and one key page for a 12-problem addition sheet.

#include <string>
#include <string_view>
#include <vector>

#include "devices/paper_size.hpp"
#include "devices/sheet_content.hpp"
#include "lang/language.hpp"

namespace tabulon {

struct ClassroomOptions {
  PaperSize paper = PaperSize::Letter;
  bool large = false;  // bigger numerals and fewer problems a page, for the youngest
  Language language = Language::English;
};

// Helvetica and Helvetica-Bold in WinAnsi (with × and ÷); Symbol only for the minus sign.
enum class Face { Regular, Bold, Symbol };

struct PlacedText {
  Face face = Face::Regular;
  double size = 0;
  double x = 0;           // left edge
  double y = 0;           // baseline
  std::string text = {};  // UTF-8
  bool operator==(const PlacedText&) const = default;
};

struct DrawnLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double width = 0;
  bool operator==(const DrawnLine&) const = default;
};

// Texts are in reading order: the header, then problem by problem.
struct ClassroomPage {
  std::vector<PlacedText> texts;
  std::vector<DrawnLine> lines;
  bool operator==(const ClassroomPage&) const = default;
};

struct ClassroomBook {
  double width = 0;
  double height = 0;
  double margin = 0;       // nothing is drawn closer than this to an edge
  int worksheetPages = 0;  // the pages after these are the key
  std::vector<ClassroomPage> pages;
  bool operator==(const ClassroomBook&) const = default;
};

ClassroomBook layOutClassroom(const SheetContent& content, const ClassroomOptions& options);

// How far a text reaches, from the fonts' metrics.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
};
double textWidth(Face face, double size, std::string_view utf8);
Box boxOf(const PlacedText& text);
Box boxOf(const DrawnLine& line);

}  // namespace tabulon
