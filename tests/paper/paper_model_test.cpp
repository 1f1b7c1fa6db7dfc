/*
 * Checks layOutPages, which turns a printer byte stream into pages of lines of runs, each run
 * holding a pitch, a left position in sixtieths of an inch, and its characters. Hand-written byte
 * strings cover line ends, blanks, pitch changes, form feeds, overflow, wrapping, overprinting and
 * ignored control bytes, compared through describe's compact text. Golden sheets and generated
 * full sheets are converted between text and bytes by the test helpers, and their laid-out pages
 * must match the pages expected from that text.
 */
#include "paper/paper_model.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "paper_text.hpp"

namespace tabulon {
namespace {

using testing::expectedPages;
using testing::pagesText;

// Pages in a compact form for byte tables: each run "P12:text" (pitch, place in sixtieths
// of an inch, characters), runs of a line joined by " | ", lines by "\n", pages by "\n==\n".
std::string describe(const std::vector<Page>& pages) {
  std::string out;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) out += "\n==\n";
    for (std::size_t n = 0; n < pages[p].lines.size(); ++n) {
      if (n > 0) out += "\n";
      const auto& runs = pages[p].lines[n].runs;
      for (std::size_t r = 0; r < runs.size(); ++r) {
        if (r > 0) out += " | ";
        // Any pitch other than pica is written as "E".
        out += (runs[r].pitch == Pitch::Pica ? "P" : "E") + std::to_string(runs[r].left) + ":" +
               runs[r].text;
      }
    }
  }
  return out;
}

TEST(PaperModel, BytesLaidOutOnPages) {
  struct Case {
    const char* what;
    std::string bytes;
    int linesPerPage;
    std::string pages;
  };
  const std::string full80(80, 'x');
  // Positions are in sixtieths of an inch: two leading pica blanks give 12, so a pica character is
  // 6. Two elite characters before "C" give 10, so an elite character is 5. Thus 80 pica or 96
  // elite characters both fill 480, the width of the carriage.
  const Case cases[] = {
      {"lines", "AB\r\nC\r\n", 66, "P0:AB\nP0:C"},
      {"blanks around text only move the carriage", "  X  Y  \r\n", 66, "P12:X  Y"},
      {"a pitch command takes no place", "\x1bMAB\x1bPC\r\n", 66, "E0:AB | P10:C"},
      {"a pitch command on its own line costs the line", "A\r\n\x1bM\r\nB\r\n", 66, "P0:A\n\nE0:B"},
      {"the pitch holds across lines and pages", "\x1bMA\f\r\nB\x1bP\r\nC", 66,
       "E0:A\n==\n\nE0:B\nP0:C"},
      {"a form feed starts the next page, the line end after it its second line",
       "A\r\n\f\r\nB\r\n", 66, "P0:A\n==\n\nP0:B"},
      {"a form that runs past its length goes on at the top of the next page",
       "1\r\n2\r\n3\r\n4\r\n5", 3, "P0:1\nP0:2\nP0:3\n==\nP0:4\nP0:5"},
      {"no trailing page when nothing is printed on it", "A\r\n\x1bP\r\n\f\r\n\r\n", 66, "P0:A"},
      {"a page ejected empty between printed ones is a page", "A\f\fB", 66, "P0:A\n==\n\n==\nP0:B"},
      {"a form feed after a full form ejects the empty page", "1\r\n2\r\n3\r\n\f4", 3,
       "P0:1\nP0:2\nP0:3\n==\n\n==\nP0:4"},
      {"nothing printed is no page at all", "\x1bM\r\n\f\r\n", 66, ""},
      {"an 81st pica character wraps to the next line", full80 + "y\r\n", 66,
       "P0:" + full80 + "\nP0:y"},
      {"96 elite characters fit the carriage", "\x1bM" + std::string(96, 'e'), 66,
       "E0:" + std::string(96, 'e')},
      {"a carriage return alone overprints", "AB\rC_\r\n", 66, "P0:AB | P0:C_"},
      {"backspace overprints the character before, never past the margin", "A\bB\b\b\bC", 66,
       "P0:A | P0:B | P0:C"},
      {"a line feed alone also returns the carriage", "AB\nC", 66, "P0:AB\nP0:C"},
      {"other escape commands print nothing; ESC @ resets to pica",
       "\x1bM\x1b"
       "EA\x1b@B\x1b",
       66, "E0:A | P5:B"},
      {"other control bytes take no place",
       "A\x07\tB\x7f"
       "C",
       66, "P0:ABC"},
      {"code page 437 characters print", "5 \xF6 2", 66, "P0:5 \xF6 2"},
  };
  for (const auto& c : cases) {
    // A lines-per-page value of 3 in some cases makes page overflow occur within a few bytes.
    EXPECT_EQ(describe(layOutPages(c.bytes, c.linesPerPage)), c.pages) << c.what;
  }
}

// Every golden sheet, read back into bytes, lies on paper line for line where its text
// says: the same pages, the same lines, each at its pitch.
TEST(PaperModel, GoldenSheetsLieWhereTheirTextSays) {
  const char* goldens[] = {
      "whole/addition_2_1_x6",      "whole/subtraction_3_2_x9",      "whole/multiplication_4_4_x6",
      "whole/division_2_1_x12",     "whole/division_4_3_x15",        "integer/addition_1_1_x6",
      "integer/subtraction_2_2_x6", "integer/multiplication_4_4_x6", "integer/division_3_2_x15",
      "integer/division_4_1_x3",
  };
  for (const char* name : goldens) {
    const std::string text = testing::goldenText(name);
    ASSERT_FALSE(text.empty()) << name;
    const std::string bytes = testing::bytesFromPrinterText(text);
    // The text must survive the round trip unchanged, so a mismatch below points at layOutPages
    // rather than at the conversion.
    ASSERT_EQ(testing::printerText(bytes), text) << name << ": read back differently";
    const auto expected = expectedPages(text);
    EXPECT_EQ(pagesText(layOutPages(bytes, 66)), expected) << name;
    // Laying out at both 66 and 70 lines per page must give the same pages, so every page break
    // comes from the sheet's own form feeds.
    EXPECT_EQ(pagesText(layOutPages(bytes, 70)), expected) << name;
  }
}

TEST(PaperModel, FullSheetsOfEveryOperation) {
  struct Case {
    char family;
    const char* keys;
    bool elite;  // long division is printed in elite
  };
  const Case cases[] = {
      {'w',
       "144"
       "99\r ",
       false},
      {'w',
       "244"
       "99\r ",
       false},
      {'w',
       "344"
       "99\r ",
       false},
      {'w',
       "443"
       "99\r ",
       true},
      {'i',
       "144"
       "99\r ",
       false},
      {'i',
       "421"
       "99\r ",
       true},
  };
  for (const auto& c : cases) {
    const std::string bytes = testing::sheetBytes(c.family, c.keys);
    const auto pages = pagesText(layOutPages(bytes, 66));
    EXPECT_EQ(pages, expectedPages(testing::printerText(bytes))) << c.family << c.keys;
    // Eight worksheet pages of twelve problems and a ninth of three, then the key.
    ASSERT_EQ(pages.size(), 12u) << c.family << c.keys;
    // The first two characters of each line come from pagesText's prefix, the same one whose "E "
    // marks elite lines below. They are skipped before finding the site line's first character,
    // which must be at column 25.
    EXPECT_EQ(pages[0][1].substr(2).find_first_not_of(' '), 25u) << "the site line, centred";
    // After a form feed the heading starts on the second line of the new page.
    EXPECT_EQ(pages[1][0], "");
    EXPECT_TRUE(pages[1][1].substr(2).starts_with("MATH WORKSHEET")) << pages[1][1];
    int eliteLines = 0;
    for (const auto& page : pages) {
      // Counting elite lines on every page ties each case's elite flag to whether any line was
      // printed in elite.
      for (const auto& line : page) eliteLines += line.starts_with("E ");
    }
    EXPECT_EQ(eliteLines > 0, c.elite) << c.family << c.keys;
  }
}

}  // namespace
}  // namespace tabulon
