/*
 * Console holds the cells, cursor, colours and border. Changes to the cells, the cursor or the
 * border raise revision_, so a view can tell when to redraw. Printed text arrives through the
 * TextDevice hooks writeChars and endLine. Both wrap by scrolling rows 1 to 24 through scrollUp,
 * which counts each scroll so that line editing can move its starting point up. moveCursor checks
 * its coordinates against 25 rows by 80 columns and ends the run with a FatalError when they fall
 * outside.
 */
#include "devices/console.hpp"

#include "devices/errors.hpp"

namespace tabulon {

Console::Console() {
  clearScreen();
}

void Console::clearScreen() {
  for (auto& row : cells_)
    row.fill(Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
  row_ = 1;
  column_ = 1;
  ++revision_;
}

void Console::moveCursor(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    throw FatalError("Illegal function call", "moveCursor");
  }
  // Poll loops place the cursor again and again; only a real move asks for a redraw.
  if (row == row_ && column == column_) return;
  row_ = row;
  column_ = column;
  ++revision_;
}

void Console::moveCursor(int row, int column, bool cursorVisible) {
  moveCursor(row, column);
  showCursor(cursorVisible);
}

void Console::moveCursor(int column) {
  moveCursor(row_, column);
}

void Console::showCursor(bool visible) {
  if (visible != cursorVisible_) ++revision_;
  cursorVisible_ = visible;
}

void Console::setColours(int foreground, int background, int border) {
  setColours(foreground, background);
  // The foreground and background are already set when the border is checked, so a border out of
  // range still leaves them changed.
  if (border < 0 || border > 15) throw FatalError("Illegal function call", "setColours");
  border_ = border;
  ++revision_;
}

void Console::setColours(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
    throw FatalError("Illegal function call", "setColours");
  }
  fg_ = foreground;
  // Only backgrounds 0 to 7 are kept: light blue, 9, is stored as blue, 1.
  bg_ = background % 8;
}

void Console::writeChars(std::string_view text) {
  for (char c : text) {
    if (column_ > kColumns) {
      column_ = 1;
      // From row 25 this also scrolls and goes on at row 24, because scrollUp leaves the cursor
      // there.
      if (row_ >= kTextRows) {
        scrollUp();
      } else {
        ++row_;
      }
    }
    cells_[row_ - 1][column_ - 1] =
        Cell{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(fg_),
             static_cast<std::uint8_t>(bg_)};
    ++column_;
  }
  // One change of revision covers the whole text, however many characters it wrote.
  ++revision_;
}

void Console::endLine() {
  column_ = 1;
  if (row_ >= kTextRows) {
    scrollUp();
  } else {
    ++row_;
  }
  ++revision_;
}

void Console::scrollUp() {
  for (int r = 0; r < kTextRows - 1; ++r) cells_[r] = cells_[r + 1];
  cells_[kTextRows - 1].fill(
      Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
  row_ = kTextRows;
  ++scrolls_;
}

}  // namespace tabulon
