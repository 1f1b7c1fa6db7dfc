/*
 * Splits the cut lines at the first line beginning "ANSWER KEY" into a worksheet part and a key
 * part. readPart turns each into a body by dropping blanks and control lines, setting aside labels
 * and the title, and keeping the rest in order. readWorksheetRows and readKeyRows then fill in the
 * problems and answers. All faults go onto the caller's list, and readWhole is cleared only when
 * the row readers add some.
 */
#include "read_sheet.hpp"

#include <optional>
#include <string_view>

namespace tabulon::volume {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool startsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

std::string where(const PaperLine& line) {
  return "line " + std::to_string(line.number) + " \"" + line.text + "\": ";
}

// "SHEET #  417 - 2 " (one blank before the number on some keys).
std::optional<SheetLabel> sheetLabel(const PaperLine& line, std::size_t at) {
  // Skips the seven characters of "SHEET #", then any number of blanks before the sheet number.
  std::string_view rest = std::string_view(line.text).substr(at + 7);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  SheetLabel label{"", 0, line.number};
  while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
    label.number += rest.front();
    rest.remove_prefix(1);
  }
  if (label.number.empty() || !startsWith(rest, " - ")) return std::nullopt;
  rest.remove_prefix(3);
  std::string page;
  while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
    page += rest.front();
    rest.remove_prefix(1);
  }
  // The page must have one to three digits with at most one blank after it, so std::stoi always
  // gets a short digit run: "SHEET #  417 - 2 " gives number "417" and page 2.
  if (page.empty() || page.size() > 3 || (rest != "" && rest != " ")) return std::nullopt;
  label.page = std::stoi(page);
  return label;
}

// Whole lines that are just a form feed or ESC M or ESC P are skipped. Any other line holding
// those bytes is a fault.
bool controlLine(const std::string& text) {
  return text == "\f" || text == "\x1bM" || text == "\x1bP";
}

bool holdsControl(const std::string& text) {
  return text.find_first_of("\f\x1b") != std::string::npos;
}

// One part of the sheet: the heading lines set aside, the rest in order. Before the first
// sheet label come the title (and on the worksheet the site line and the date line).
Body readPart(const std::vector<PaperLine>& lines, std::size_t from, std::size_t to,
              std::string_view titleStart, std::string& title, std::vector<SheetLabel>& labels,
              Faults& faults) {
  Body body;
  for (std::size_t i = from; i < to; ++i) {
    const PaperLine& line = lines[i];
    const std::string_view text = trimmed(line.text);
    // trimmed strips only spaces, so a line of blanks is skipped as empty.
    if (text.empty() || controlLine(line.text)) continue;
    if (holdsControl(line.text)) {
      faults.push_back(where(line) + "control byte among the text");
      continue;
    }
    const std::size_t at = line.text.find("SHEET #");
    if (at != std::string::npos) {
      const auto label = sheetLabel(line, at);
      if (!label) faults.push_back(where(line) + "unreadable sheet label");
      if (label) labels.push_back(*label);
      // Text before the label must be empty or the exact title read earlier. If no title was read,
      // any heading text there is a fault.
      const std::string_view before = trimmed(std::string_view(line.text).substr(0, at));
      if (!before.empty() && before != title) {
        faults.push_back(where(line) + "continuation heading with another title");
      }
      continue;
    }
    // Before the first label, only a line starting with titleStart is kept, as the title. Other
    // heading lines are dropped unchecked.
    if (labels.empty()) {
      if (startsWith(text, titleStart)) title = std::string(text);
      continue;  // the site line, the title, the date line
    }
    // After the first label, a date line belongs to a continuation heading and is not part of the
    // body.
    if (startsWith(text, "DATE ___/___/___")) continue;
    body.push_back(&line);
  }
  if (title.empty()) faults.push_back("no title beginning \"" + std::string(titleStart) + "\"");
  return body;
}

}  // namespace

ReadSheet readSheet(const std::vector<PaperLine>& lines, const SheetShape& shape, Faults& faults) {
  ReadSheet sheet;
  // With no key line, keyStart stays at lines.size(), so the worksheet takes every line and the
  // key part is empty, which also adds the missing-title fault.
  std::size_t keyStart = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (startsWith(trimmed(lines[i].text), "ANSWER KEY")) {
      keyStart = i;
      break;
    }
  }
  if (keyStart == lines.size()) faults.push_back("no answer key");
  const Body worksheet = readPart(lines, 0, keyStart, "MATH WORKSHEET", sheet.worksheetTitle,
                                  sheet.worksheetLabels, faults);
  const Body key = readPart(lines, keyStart, lines.size(), "ANSWER KEY", sheet.keyTitle,
                            sheet.keyLabels, faults);
  // Faults are counted only after the headings are read, so heading faults alone leave readWhole
  // as it was.
  const std::size_t errorsBefore = faults.size();
  readWorksheetRows(worksheet, shape, sheet, faults);
  readKeyRows(key, shape, sheet, faults);
  if (faults.size() != errorsBefore) sheet.readWhole = false;
  return sheet;
}

}  // namespace tabulon::volume
