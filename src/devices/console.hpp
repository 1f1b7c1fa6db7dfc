#pragma once
// The screen as a value: 25 rows of 80 cells, each a code page 437 character with its
// colours. Row 1 is the top row. The cursor is also the output position; a character
// that would fall beyond column 80 goes to column 1 of the next row only when it
// arrives, so an 80-character line followed by a line end leaves no empty row. Line ends
// on row 24 scroll rows 1 to 24 up; row 25 is never scrolled.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "devices/text_device.hpp"

namespace tabulon {

// Foreground 0-15 is a colour of the 16-colour palette, 16-31 the same colour blinking.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

class Console : public TextDevice {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  static constexpr int kTextRows = 24;

  Console();

  void clearScreen();
  void moveCursor(int row, int column);
  void moveCursor(int row, int column, bool cursorVisible);
  void moveCursor(int column);
  void showCursor(bool visible);
  void setColours(int foreground, int background, int border);
  void setColours(int foreground, int background);
  // Characters at the cursor without the fit rule, wrapping at column 80 (typed echo).
  void writeRaw(std::string_view text) { writeChars(text); }
  void lineEnd() { endLine(); }

  const Cell& cellAt(int row, int column) const { return cells_[row - 1][column - 1]; }
  int cursorRow() const { return row_; }
  // The column the next character goes to; 81 while a wrap is pending.
  int cursorColumn() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  int borderColour() const { return border_; }
  // Rises with every change, so a view can skip redrawing an unchanged screen.
  std::uint64_t revision() const { return revision_; }
  // How many times rows 1 to 24 have scrolled, so line editing can follow its text.
  std::uint64_t scrollCount() const { return scrolls_; }

 protected:
  int linePosition() const override { return column_ - 1; }
  void writeChars(std::string_view text) override;
  void endLine() override;

 private:
  void scrollUp();

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  bool cursorVisible_ = true;
  int fg_ = 7;
  int bg_ = 0;
  int border_ = 0;
  std::uint64_t revision_ = 0;
  std::uint64_t scrolls_ = 0;
};

}  // namespace tabulon
