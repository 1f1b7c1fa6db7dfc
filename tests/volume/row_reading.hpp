#pragma once
// Reading the rows of a part, shared by the worksheet and the key: a paper line read
// column by column whose faults name the line and show it, the values one part of a sheet
// gathers, and the walk over a part's lines a row (three problems) at a time.
//   Reading line(paperLine, faults); line.label(1, 4); line.number(7, 5, 0); line.finish();

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "layout_widths.hpp"
#include "line_reader.hpp"
#include "read_sheet.hpp"

namespace tabulon::volume {

class Reading {
 public:
  Reading(const PaperLine& line, Faults& faults)
      : line_(line), columns_(line.text), faults_(faults) {}

  LineReader& columns() { return columns_; }

  // Records the first fault of the line; false, for returning at once.
  bool fail(const std::string& what);
  // The problem number from the column, which must be the one expected.
  bool label(int column, int expected);
  // A picture number right-aligned in its field, with exactly the decimals given.
  Printed number(int first, int width, int decimals, bool mayOverflow = false);
  // A plain whole number from the column: "-5", "12".
  Printed plain(int first);
  bool expect(int column, std::string_view text);
  // A run of exactly `length` of the character from the column.
  bool run(int column, char c, int length);
  // Whatever the layout did not place must be blank.
  bool finish();

 private:
  const PaperLine& line_;
  LineReader columns_;
  Faults& faults_;
  bool ok_ = true;
};

bool finishAll(std::initializer_list<Reading*> readings);

// What one part of a sheet gathers while its rows are read.
struct PartRows {
  PartRows(const SheetShape& s, Faults& f, int bar)
      : shape(s), widths(layoutWidths(s)), faults(f), fractionBar(bar) {}

  const SheetShape& shape;
  LayoutWidths widths;
  Faults& faults;
  int fractionBar = 0;  // dashes of a worksheet bar, once read
  std::vector<Problem> problems;
  std::vector<Answer> answers;
};

// Reads the row whose lines start at body[at] and whose first problem is `first`; false
// when a line broke its part.
using RowReader = bool (*)(const Body& body, std::size_t at, int first, PartRows& part);

// Every row of the part in turn, stopping at the first that cannot be read.
void readRows(const Body& body, std::size_t linesPerRow, RowReader reader, PartRows& part,
              const char* partName);

}  // namespace tabulon::volume
