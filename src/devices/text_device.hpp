#pragma once
// The output rules that the screen and the paper share. Both have a line 80 positions wide
// and an output position p (characters already on the line):
// - fit: an item longer than the 80 - p columns left starts a new line, unless the line is
//   empty; pictures skip this check;
// - NextZone: zones start at columns 1, 15, 29, 43, 57, 71; the gap is 14 - p mod 14
//   blanks, and a move that would not leave a full zone free ends the line instead
//   (after 38 characters the next item starts at column 43, after 58 on a new line);
// - tabTo(n): to column ((n - 1) mod 80) + 1, through a line end when already past it.

#include <string>
#include <string_view>

#include "devices/number.hpp"

namespace tabulon {

enum class PrintEnding { LineEnd, Continue, NextZone };

class TextDevice {
 public:
  static constexpr int kLineWidth = 80;
  static constexpr int kZoneWidth = 14;

  virtual ~TextDevice() = default;

  void printText(std::string_view text, PrintEnding ending = PrintEnding::LineEnd);
  // The plain number text and one blank, as one item under the fit rule.
  void printNumber(Number value, PrintEnding ending = PrintEnding::LineEnd);
  // The number through a picture, written without the fit rule.
  void printPicture(std::string_view picture, Number value,
                    PrintEnding ending = PrintEnding::LineEnd);
  void tabTo(int column);

 protected:
  // Characters already on the current line.
  virtual int linePosition() const = 0;
  virtual void writeChars(std::string_view text) = 0;
  virtual void endLine() = 0;

 private:
  void fitItem(std::size_t length);
  void applyEnding(PrintEnding ending);
};

}  // namespace tabulon
