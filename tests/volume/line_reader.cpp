/*
 * Reads one paper line by columns counted from 1 and marks each column a method consumes in read_,
 * so strayColumn can later find characters nothing took. Each reading method either takes its
 * columns and returns a value, or sets fault_ and returns nothing or false. Because at() answers
 * blank outside the text, reading past the end acts like reading spaces.
 */
#include "line_reader.hpp"

namespace tabulon::volume {
namespace {

std::string columns(int first, int last) {
  return "columns " + std::to_string(first) + "-" + std::to_string(last);
}

}  // namespace

char LineReader::at(int column) const {
  const auto index = static_cast<std::size_t>(column - 1);
  // The column >= 1 test comes first, so a column of 0 or less, whose index wraps to a huge value,
  // reads as blank.
  return column >= 1 && index < text_.size() ? text_[index] : ' ';
}

void LineReader::take(int first, int last) {
  for (int c = first; c <= last; ++c) {
    const auto index = static_cast<std::size_t>(c - 1);
    if (c >= 1 && index < read_.size()) read_[index] = true;
  }
}

std::optional<std::string> LineReader::field(int first, int width, bool mayOverflow) {
  const int last = first + width - 1;
  // Only the "%" column is taken here; word() takes the number after it. The overflow is accepted
  // only when allowed and when the number really is wider than the field.
  if (at(first) == '%') {
    std::string number = word(first + 1);
    take(first, first);
    if (!mayOverflow || static_cast<int>(number.size()) <= width) {
      fault_ = "overflow mark in " + columns(first, last) + " before \"" + number + "\"";
      return std::nullopt;
    }
    return number;
  }
  // Scans left from the field's last column to the first blank, so the number is the unbroken run
  // ending there: in field(7, 6) on "1.    -8,103", start stops at blank column 6 and moves to 7,
  // giving "-8,103".
  int start = last;
  while (start >= first && at(start) != ' ') --start;
  ++start;
  std::string number;
  for (int c = start; c <= last; ++c) number += at(c);
  bool blankBefore = true;
  // Anything non-blank left of the run but inside the field means the field holds more than one
  // number, which is a fault.
  for (int c = first; c < start; ++c) blankBefore = blankBefore && at(c) == ' ';
  if (number.empty() || !blankBefore) {
    fault_ = "no number right-aligned in " + columns(first, last);
    return std::nullopt;
  }
  take(first, last);
  return number;
}

std::optional<int> LineReader::label(int first) {
  int c = first;
  int number = 0;
  while (at(c) >= '0' && at(c) <= '9' && c < first + 3) number = number * 10 + (at(c++) - '0');
  if (c == first || at(c) != '.' || at(first) == '0') {
    fault_ = "no problem number at column " + std::to_string(first);
    return std::nullopt;
  }
  take(first, c);
  return number;
}

bool LineReader::expect(int first, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (at(first + static_cast<int>(i)) != text[i]) {
      fault_ = "\"" + std::string(text) + "\" missing at column " + std::to_string(first);
      return false;
    }
  }
  take(first, first + static_cast<int>(text.size()) - 1);
  return true;
}

int LineReader::run(int first, char c) {
  int length = 0;
  while (at(first + length) == c) ++length;
  // A length of 0 takes the empty range first to first - 1, so nothing is marked.
  take(first, first + length - 1);
  return length;
}

std::string LineReader::word(int first) {
  std::string text;
  for (int c = first; at(c) != ' '; ++c) text += at(c);
  take(first, first + static_cast<int>(text.size()) - 1);
  return text;
}

int LineReader::strayColumn() const {
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (!read_[i] && text_[i] != ' ') return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace tabulon::volume
