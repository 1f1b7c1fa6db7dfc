#include "devices/text_device.hpp"

#include "devices/number_text.hpp"

namespace tabulon {

void TextDevice::printText(std::string_view text, PrintEnding ending) {
  fitItem(text.size());
  writeChars(text);
  applyEnding(ending);
}

void TextDevice::printNumber(Number value, PrintEnding ending) {
  printText(plainNumberText(value) + " ", ending);
}

void TextDevice::printPicture(std::string_view picture, Number value, PrintEnding ending) {
  writeChars(formatPicture(picture, value));
  applyEnding(ending);
}

void TextDevice::tabTo(int column) {
  if (column < 1) column = 1;
  const int target = (column - 1) % kLineWidth + 1;
  if (linePosition() + 1 > target) endLine();
  const int gap = target - 1 - linePosition();
  if (gap > 0) writeChars(std::string(gap, ' '));
}

void TextDevice::fitItem(std::size_t length) {
  const int used = linePosition();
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
      const int gap = kZoneWidth - used % kZoneWidth;
      if (gap + kZoneWidth > kLineWidth - used) {
        endLine();
      } else {
        writeChars(std::string(gap, ' '));
      }
      break;
    }
  }
}

}  // namespace tabulon
