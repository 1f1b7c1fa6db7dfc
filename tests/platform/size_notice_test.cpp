#include "platform/size_notice.hpp"

#include <gtest/gtest.h>

namespace tabulon {
namespace {

using Lines = std::vector<std::string>;

TEST(SizeNotice, WordsWrapAtBlanksWithinTheWidth) {
  struct Case {
    const char* text;
    int width;
    Lines lines;
  };
  const Case cases[] = {
      {"one two three", 80, {"one two three"}},
      {"one two three", 7, {"one two", "three"}},  // a line exactly full
      {"one two three", 6, {"one", "two", "three"}},
      {"  one   two  ", 80, {"one two"}},
      {"abcdefgh ij", 3, {"abc", "def", "gh", "ij"}},  // a word longer than a line
      {"ab cdefgh", 4, {"ab", "cdef", "gh"}},
      {"", 10, {}},
      {"ab", 0, {"a", "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapWords(c.text, c.width), c.lines) << c.text << c.width;
}

TEST(SizeNotice, FitsTheTerminalItIsShownOn) {
  struct Case {
    int columns;
    int rows;
    Lines lines;
  };
  const Case cases[] = {
      {79,
       25,
       {"Tabulon needs a terminal of at least 80 columns and 25 rows.",
        "This one has 79 columns and 25 rows: please make it larger."}},
      {40,
       10,
       {"Tabulon needs a terminal of at least 80", "columns and 25 rows.",
        "This one has 40 columns and 10 rows:", "please make it larger."}},
      // Too few rows for the whole notice: a shorter form.
      {20, 5, {"Tabulon needs at", "least 80x25; this is", "20x5."}},
      {120, 1, {"Tabulon needs at least 80x25; this is 120x1."}},
      {10, 2, {"Needs", "80x25."}},
      {5, 1, {"Needs"}},  // nothing fits: cut to the rows there are
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sizeNotice(c.columns, c.rows), c.lines) << c.columns << "x" << c.rows;
  }
}

}  // namespace
}  // namespace tabulon
