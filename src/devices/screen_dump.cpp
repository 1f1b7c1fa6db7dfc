/*
 * Turns the console's cells into text for tests. utf8 encodes one code point. rowText and
 * screenText give each row's characters with trailing blanks cut. screenDump gives the full grid
 * of characters, then a grid of colour letters, a legend and a status line. Every character passes
 * through cp437ToUnicode and then utf8.
 */
#include "devices/screen_dump.hpp"

#include <map>
#include <utility>

#include "devices/colours.hpp"
#include "devices/cp437.hpp"

namespace tabulon {

// Writes one to three bytes, so it covers code points up to U+FFFF; U+2500 gives E2 94 80.
std::string utf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
  return out;
}

std::string rowText(const Console& console, int row) {
  std::string line;
  // Stays 0 on an all-blank row, which then comes out as the empty string; columns count from 1.
  int lastNonBlank = 0;
  for (int c = 1; c <= Console::kColumns; ++c) {
    if (console.cellAt(row, c).ch != ' ') lastNonBlank = c;
  }
  for (int c = 1; c <= lastNonBlank; ++c) line += utf8(cp437ToUnicode(console.cellAt(row, c).ch));
  return line;
}

std::string screenText(const Console& console) {
  std::string out;
  for (int r = 1; r <= Console::kRows; ++r) out += rowText(console, r) + "\n";
  return out;
}

std::string screenDump(const Console& console) {
  std::string out;
  for (int r = 1; r <= Console::kRows; ++r) {
    out += "|";
    for (int c = 1; c <= Console::kColumns; ++c) {
      out += utf8(cp437ToUnicode(console.cellAt(r, c).ch));
    }
    out += "|\n";
  }
  std::map<std::pair<int, int>, char> letters;
  std::string colourRows;
  for (int r = 1; r <= Console::kRows; ++r) {
    colourRows += "|";
    for (int c = 1; c <= Console::kColumns; ++c) {
      const Cell& cell = console.cellAt(r, c);
      // Letters follow first sight, row by row: the first colour pair gets 'A' and each new pair
      // the next letter, while try_emplace leaves a known pair's letter as it was.
      auto [it, added] = letters.try_emplace({cell.fg, cell.bg}, 'A' + letters.size());
      colourRows.push_back(it->second);
    }
    colourRows += "|\n";
  }
  out += colourRows;
  // The legend in letter order.
  std::map<char, std::pair<int, int>> legend;
  // letters is ordered by colour pair, so it is turned around to list the letters A, B, C.
  for (const auto& [colours, letter] : letters) legend[letter] = colours;
  for (const auto& [letter, colours] : legend) {
    out += std::string(1, letter) + " = " + colourName(colours.first) + " on " +
           colourName(colours.second) + "\n";
  }
  // The last line holds what no cell shows, for example "cursor 5,12 shown".
  out += "border " + colourName(console.borderColour()) + ", cursor " +
         std::to_string(console.cursorRow()) + "," + std::to_string(console.cursorColumn()) +
         (console.cursorVisible() ? " shown" : " hidden") + "\n";
  return out;
}

}  // namespace tabulon
