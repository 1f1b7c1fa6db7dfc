/*
 * Places text, plain numbers and pictured numbers on lines of kLineWidth columns. An item that
 * would not fit starts a new line, and tabs and print zones are padded with blanks. The derived
 * device supplies linePosition, writeChars and endLine, and it decides what a line end writes.
 */
#include "devices/text_device.hpp"

#include <algorithm>
#include <array>

#include "devices/number_text.hpp"

namespace tabulon {
namespace {

// A gap or tab never needs more blanks than a line has columns.
constexpr std::string_view kBlanks =
    "                                                                                ";
static_assert(kBlanks.size() == TextDevice::kLineWidth);

}  // namespace

void TextDevice::printText(std::string_view text, PrintEnding ending) {
  fitItem(text.size());
  writeChars(text);
  applyEnding(ending);
}

void TextDevice::printNumber(Number value, PrintEnding ending) {
  NumberBuffer buffer;
  // The view lives in buffer, so it is copied before buffer goes out of scope.
  const std::string_view text = plainNumberText(value, buffer);
  std::array<char, NumberBuffer::kInlineChars + 1> item;  // the text and its blank
  const auto end = std::copy(text.begin(), text.end(), item.begin());
  *end = ' ';
  printText({item.data(), text.size() + 1}, ending);
}

void TextDevice::printPicture(std::string_view picture, Number value, PrintEnding ending) {
  NumberBuffer buffer;
  // Unlike printText, there is no fitItem here, so a picture starts wherever the line stands.
  writeChars(formatPicture(picture, value, buffer));
  applyEnding(ending);
}

void TextDevice::tabTo(int column) {
  if (column < 1) column = 1;
  // Columns past the line wrap: on an 80-column line, tabTo(85) aims at column 5. A target at or
  // left of the current position starts a new line first.
  const int target = (column - 1) % kLineWidth + 1;
  if (linePosition() + 1 > target) endLine();
  const int gap = target - 1 - linePosition();
  if (gap > 0) writeChars(kBlanks.substr(0, gap));
}

void TextDevice::fitItem(std::size_t length) {
  const int used = linePosition();
  // At position 0 nothing is ended, so an item longer than a line still starts at column 1.
  if (used > 0 && static_cast<int>(length) > kLineWidth - used) endLine();
}

void TextDevice::applyEnding(PrintEnding ending) {
  switch (ending) {
    case PrintEnding::LineEnd:
      endLine();
      break;
    case PrintEnding::Continue:
      break;
    case PrintEnding::NextZone: {
      const int used = linePosition();
      // The gap reaches the next multiple of kZoneWidth, and a position on a boundary still moves
      // a whole zone. If a full zone would not fit after the gap, the line ends instead.
      const int gap = kZoneWidth - used % kZoneWidth;
      if (gap + kZoneWidth > kLineWidth - used) {
        endLine();
      } else {
        writeChars(kBlanks.substr(0, gap));
      }
      break;
    }
  }
}

}  // namespace tabulon
