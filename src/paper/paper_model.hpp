#pragma once
// Printer bytes laid out on paper as the dot-matrix printer lays them: printable characters
// go on the current line at the pitch in force, CR returns the carriage, LF moves down a line
// (and back to the left margin), FF ejects the page, ESC M selects elite (12 characters per
// inch) and ESC P pica (10), neither taking a place on the line. A form that runs past its
// length goes on at the top of the next page, as on continuous paper. A trailing page with
// nothing printed on it is never ejected, so it is not a page.
// Example: "A\r\n\x1bM\r\nB\f\r\n" is one page: "A" in pica on its first line, the pitch
// command's empty line, "B" in elite on its third line.

#include <string>
#include <string_view>
#include <vector>

namespace tabulon {

enum class Pitch { Pica, Elite };

// Horizontal places are counted in sixtieths of an inch, so both pitches are whole steps.
inline constexpr int kUnitsPerInch = 60;
// The carriage holds 8 inches: 80 pica or 96 elite characters; the next one wraps.
inline constexpr int kLineUnits = 8 * kUnitsPerInch;

constexpr int characterUnits(Pitch pitch) {
  return pitch == Pitch::Pica ? 6 : 5;
}

// Characters printed side by side at one pitch. Invariant: text is code page 437 bytes of
// 32 and above, neither starting nor ending with a blank; left is where its first
// character starts, counted from the left margin.
struct Run {
  Pitch pitch = Pitch::Pica;
  int left = 0;
  std::string text;
  bool operator==(const Run&) const = default;
};

// One paper line: its runs in the order printed (an overprint is a run of its own).
struct Line {
  std::vector<Run> runs;
  bool operator==(const Line&) const = default;
};

// lines[0] is the top line of the form; the empty lines after the last printed one are left
// out, so a page with nothing printed on it has no lines.
struct Page {
  std::vector<Line> lines;
  bool operator==(const Page&) const = default;
};

// The pages one job's bytes print, starting at the top of a form in pica.
std::vector<Page> layOutPages(std::string_view printerBytes, int linesPerPage);

// The same, laid out once, with where the byte at `mark` falls: after how many pages (the
// forms fed before it), on which line of its form and in which pitch. A sheet's answer key
// starts at such a mark.
struct MarkedPages {
  std::vector<Page> pages;
  std::size_t pagesBefore = 0;
  int line = 0;
  Pitch pitch = Pitch::Pica;
};
MarkedPages layOutPages(std::string_view printerBytes, int linesPerPage, std::size_t mark);

}  // namespace tabulon
