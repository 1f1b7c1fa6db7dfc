/*
 * Cuts printer bytes into numbered lines at each CR LF pair while checking every byte rule, and
 * collects each broken rule as a fault instead of stopping. Form feeds and ESC stay in the line
 * text without counting toward the 80-character width, while printable bytes, including the letter
 * after ESC, do count.
 */
#include "paper_lines.hpp"

#include <cstdio>

namespace tabulon::volume {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kFormFeed = '\f';
constexpr char kEscape = '\x1b';
constexpr int kLineWidth = 80;

bool printable(unsigned char byte) {
  return byte >= 32 && byte < 127;
}

std::string byteFault(const char* what, unsigned char byte, std::size_t offset) {
  char text[96];
  std::snprintf(text, sizeof text, "%s 0x%02x at byte %zu", what, byte, offset);
  return text;
}

}  // namespace

PaperLines cutPaperLines(std::string_view bytes) {
  PaperLines paper;
  std::string line;
  int width = 0;
  const auto endLine = [&] {
    paper.lines.push_back({line, static_cast<int>(paper.lines.size()) + 1});
    if (width > kLineWidth) {
      paper.faults.push_back("line " + std::to_string(paper.lines.size()) + " has " +
                             std::to_string(width) + " characters");
    }
    line.clear();
    width = 0;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // A lone CR is reported and dropped. A CR LF pair ends the line, and the extra increment skips
    // the LF.
    if (byte == kCr) {
      if (i + 1 == bytes.size() || bytes[i + 1] != kLf) {
        paper.faults.push_back(byteFault("carriage return without line feed", byte, i));
        continue;
      }
      endLine();
      ++i;
    } else if (byte == kLf) {
      // A stray LF is reported and dropped without ending the line.
      paper.faults.push_back(byteFault("line feed without carriage return", byte, i));
    } else if (byte == kEscape) {
      // ESC is checked only against its next byte. That letter is then read on the next pass as an
      // ordinary printable character.
      const bool command = i + 1 < bytes.size() && (bytes[i + 1] == 'M' || bytes[i + 1] == 'P');
      if (!command) paper.faults.push_back(byteFault("escape not followed by M or P", byte, i));
      line += bytes[i];
    } else if (byte == kFormFeed) {
      line += bytes[i];
    } else if (printable(byte)) {
      line += bytes[i];
      ++width;
    } else {
      paper.faults.push_back(byteFault("unknown byte", byte, i));
    }
  }
  // Bytes after the last CR LF still become a final line, after a fault. A sheet ending in CR LF
  // leaves line empty, so it adds no extra line.
  if (!line.empty()) {
    paper.faults.push_back("the last line has no line end");
    endLine();
  }
  return paper;
}

}  // namespace tabulon::volume
