#pragma once
// One paper line read by its columns, counted from 1 as on paper. Everything the layout
// places is taken from its column; whatever is left over must be blank, so a stray
// character anywhere on the line is a fault too.
//   field(7, 6) on "1.    -8,103" gives "-8,103": the field covers columns 7 to 12 and
//   its number must end in the last of them.
// A field whose text starts with "%" holds a number too wide for it: the number follows
// in full and runs on past the field, as pictures print an overflow.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::volume {

class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text), read_(text.size(), false) {}

  char at(int column) const;
  // The number right-aligned in columns first to first + width - 1, or an overflow.
  std::optional<std::string> field(int first, int width, bool mayOverflow = false);
  // "12." from column first: the problem number.
  std::optional<int> label(int first);
  // Exactly this text from column first.
  bool expect(int first, std::string_view text);
  // A run of the character from column first: its length (0 when there is none).
  int run(int first, char c);
  // A run of non-blank characters from column first.
  std::string word(int first);
  // The first column that holds a character nothing took, or 0.
  int strayColumn() const;

  const std::string& fault() const { return fault_; }

 private:
  void take(int first, int last);

  std::string_view text_;
  std::vector<bool> read_;
  std::string fault_;
};

}  // namespace tabulon::volume
