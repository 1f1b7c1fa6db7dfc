/*
 * Builds the text shown in place of the screen on a terminal too small for it. sizeNotice tries
 * three wordings, from the fullest to the shortest, and wraps each to the terminal's columns with
 * wrapWords. It returns the first wording whose lines fit the terminal's rows; when none fits, it
 * returns the shortest wording cut to the rows.
 */
#include "platform/size_notice.hpp"

#include <algorithm>

#include "devices/console.hpp"

namespace tabulon {

std::vector<std::string> wrapWords(std::string_view text, int width) {
  // A width below 1 becomes 1, because with a room of 0 the cutting loop below would remove
  // nothing from the word and never end.
  const std::size_t room = static_cast<std::size_t>(std::max(width, 1));
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t wordEnd = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, wordEnd - at);
    at = wordEnd;
    // A word joins the line only when the line has room for one blank and the word. For example,
    // with a room of 10, the line "ab" and the word "cdefg" give 2+1+5 = 8, so the line becomes
    // "ab cdefg".
    if (!line.empty() && line.size() + 1 + word.size() <= room) {
      line += ' ';
      line += word;
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    line.clear();
    // For example, with a room of 4, the word "abcdefghij" gives the lines "abcd" and "efgh", and
    // "ij" starts a new line that later words may join.
    while (word.size() > room) {
      lines.emplace_back(word.substr(0, room));
      word.remove_prefix(room);
    }
    line = word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> sizeNotice(int columns, int rows) {
  const std::string needs =
      std::to_string(Console::kColumns) + "x" + std::to_string(Console::kRows);
  const std::string columnsText = std::to_string(columns);
  const std::string rowsText = std::to_string(rows);
  // From the whole notice to the least that still says what to do; the first that fits.
  const std::vector<std::string> forms[] = {
      {"Tabulon needs a terminal of at least " + std::to_string(Console::kColumns) +
           " columns and " + std::to_string(Console::kRows) + " rows.",
       "This one has " + columnsText + " columns and " + rowsText +
           " rows: please make it larger."},
      {"Tabulon needs at least " + needs + "; this is " + columnsText + "x" + rowsText + "."},
      {"Needs " + needs + "."},
  };
  std::vector<std::string> lines;
  for (const std::vector<std::string>& paragraphs : forms) {
    lines.clear();
    for (const std::string& paragraph : paragraphs) {
      const std::vector<std::string> wrapped = wrapWords(paragraph, columns);
      lines.insert(lines.end(), wrapped.begin(), wrapped.end());
    }
    // When rows is 0 or negative, no wording fits, so the loop runs through to the last wording.
    if (static_cast<int>(lines.size()) <= rows) return lines;
  }
  // When nothing fits, the lines of the shortest wording are cut to the rows, and a negative row
  // count leaves no lines.
  lines.resize(static_cast<std::size_t>(std::max(rows, 0)));
  return lines;
}

}  // namespace tabulon
