/*
 * Renders printer bytes to PDF and reads the result back through poppler's tools, both from word
 * boxes and from layout text, to compare it with the pages expectedPages derives from the same
 * bytes' printerText() rendering. Further tests check the quarter-inch border of a full form, a
 * line spacing near six to the inch, byte-identical repeat output with its document information,
 * character mapping, and the single blank page of an empty job. Every test is skipped when
 * poppler-utils is missing.
 */
#include "paper/pdf_renderer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "harness.hpp"
#include "paper/page_geometry.hpp"
#include "paper_text.hpp"
#include "pdf_tools.hpp"

namespace tabulon {
namespace {

using testing::PageText;

class PdfOfASheet : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
  }
};

// A hundredth of a line or column absorbs rounding in the coordinates poppler reports.
bool whole(double value) {
  return std::abs(value - std::round(value)) < 0.01;
}

std::size_t characters(const std::string& utf8) {
  std::size_t n = 0;
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte character
  // such as "÷" counts once.
  for (char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The pages as the PDF shows them, read back from the words' boxes: the pitch from the
// width of a character, the column from the left edge, the line from the baseline. A word
// off the grid of lines and columns is a fault.
std::vector<PageText> pagesFromWords(const std::vector<testing::PdfWordPage>& pdf,
                                     PaperSize paper) {
  const PageGeometry g = pageGeometry(paper);
  std::vector<PageText> pages;
  int offGrid = 0;
  std::string first;
  for (const auto& page : pdf) {
    PageText text;
    for (const auto& word : page.words) {
      const double width = (word.xMax - word.xMin) / static_cast<double>(characters(word.text));
      const double size = width / 0.6;  // Courier is 0.6 em wide
      // Pica's 7.2 pt characters give a size of 12 and elite's 6.0 pt give 10, so the threshold of
      // 11 separates them.
      const bool pica = size > 11;
      // Poppler puts a Courier word's box from 0.629 em above its baseline to 0.157 below.
      const double line =
          (word.yMax - 0.157 * size - (g.heightPt - g.firstBaselinePt)) / kLineSpacingPt;
      // The line is the baseline's distance below the first baseline, measured in line spacings.
      // The column is the left edge's distance past the margin, measured in character widths: a
      // word starting 36 pt past the margin at 7.2 pt per character is column 5.
      const double column = (word.xMin - kMarginPt) / width;
      // Only the first off-grid word is described. Every word is still placed at the nearest line
      // and column, so the page comparison can show the rest.
      if (!whole(line) || !whole(column)) {
        if (offGrid++ == 0) {
          first = "\"" + word.text + "\" at line " + std::to_string(line) + ", column " +
                  std::to_string(column);
        }
      }
      const auto n = static_cast<std::size_t>(std::lround(line));
      const auto at = static_cast<std::size_t>(std::lround(column));
      // Growing the page inserts "" lines, matching the blank lines expectedPages keeps between
      // printed ones.
      if (text.size() <= n) text.resize(n + 1);
      std::string& out = text[n];
      // The first word on a line sets its pitch tag. Every word then lands at column + 2, past the
      // tag, and the gaps between words are filled with blanks.
      if (out.empty()) out = pica ? "P " : "E ";
      if (out.size() < at + 2) out.resize(at + 2, ' ');
      out.replace(at + 2, word.text.size(), word.text);
    }
    pages.push_back(text);
  }
  EXPECT_EQ(offGrid, 0) << "words off the grid of lines and columns, the first " << first;
  return pages;
}

// A line's words with single blanks between them.
std::string words(const std::string& line) {
  std::istringstream in(line);
  std::string out;
  // Stream extraction skips all whitespace, so runs of blanks collapse to one and a blank line
  // gives "".
  for (std::string word; in >> word;) out += (out.empty() ? "" : " ") + word;
  return out;
}

std::vector<std::string> nonEmptyLines(const std::string& text, std::size_t skip) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // skip removes the "P " or "E " tag from expected lines; pdftotext's layout lines carry no
    // tag, so they pass 0.
    if (line.size() > skip && !words(line.substr(skip)).empty()) {
      lines.push_back(words(line.substr(skip)));
    }
  }
  return lines;
}

TEST_F(PdfOfASheet, EveryLineOnItsPageAtItsPitch) {
  struct Case {
    char family;
    const char* keys;
  };
  const Case cases[] = {
      {'w',
       "344"
       "99\r "},  // pica throughout
      {'w',
       "443"
       "99\r "},  // long division: elite problems and key
      {'i',
       "421"
       "15\r "},
  };
  for (const auto& c : cases) {
    const std::string bytes = testing::sheetBytes(c.family, c.keys);
    const auto expected = testing::expectedPages(testing::printerText(bytes));
    for (const PaperSize paper : {PaperSize::Letter, PaperSize::A4}) {
      SCOPED_TRACE(std::string(1, c.family) + c.keys + (paper == PaperSize::A4 ? " A4" : ""));
      const std::string pdf = renderPdf(bytes, {.paper = paper});
      const auto words = testing::pdfWords(pdf);
      EXPECT_EQ(pagesFromWords(words, paper), expected);
      const auto layout = testing::pdfLayoutText(pdf);
      ASSERT_EQ(layout.size(), expected.size());
      for (std::size_t p = 0; p < expected.size(); ++p) {
        std::string page;
        for (const auto& line : expected[p]) page += line + "\n";
        // Layout text keeps neither exact columns nor pitch, so only the words of each non-blank
        // line are compared.
        EXPECT_EQ(nonEmptyLines(layout[p], 0), nonEmptyLines(page, 2)) << "page " << p + 1;
      }
      if (paper == PaperSize::Letter) {
        for (const auto& page : words) {
          for (const auto& word : page.words) {
            const double width = (word.xMax - word.xMin) / characters(word.text);
            // 72 pt / 10 = 7.2 and 72 pt / 12 = 6.0; this check runs on Letter only.
            ASSERT_TRUE(std::abs(width - 7.2) < 0.001 || std::abs(width - 6.0) < 0.001)
                << word.text << " has characters " << width << " pt wide, not 10 or 12 to the inch";
          }
        }
      }
    }
  }
}

TEST_F(PdfOfASheet, FullFormsStayAQuarterInchInside) {
  for (const PaperSize paper : {PaperSize::Letter, PaperSize::A4}) {
    const int lines = linesPerPage(paper);
    // 80 pica characters at 7.2 pt and 96 elite characters at 6.0 pt both span 576 pt, eight
    // inches.
    for (const std::string& line : {std::string(80, 'W'), "\x1bM" + std::string(96, 'W')}) {
      std::string bytes;
      for (int n = 0; n < lines; ++n) bytes += line + "\r\n";
      const auto pages = testing::pdfWords(renderPdf(bytes, {.paper = paper}));
      ASSERT_EQ(pages.size(), 1u) << lines << " lines fill one form";
      const auto& page = pages[0];
      ASSERT_EQ(page.words.size(), static_cast<std::size_t>(lines));
      for (const auto& word : page.words) {
        // 18 pt is a quarter inch; on Letter's 612 pt width, a 576 pt line leaves exactly that
        // much on each side.
        EXPECT_GE(word.xMin, 18.0);
        EXPECT_GE(word.yMin, 18.0);
        EXPECT_LE(word.xMax, page.width - 18.0);
        EXPECT_LE(word.yMax, page.height - 18.0);
      }
      // Words on adjacent lines share a size, so the gap between their box bottoms equals the
      // baseline spacing in points.
      const double perInch = 72.0 / (page.words[1].yMax - page.words[0].yMax);
      EXPECT_GT(perInch, 6.0);
      EXPECT_LT(perInch, 6.5) << "close to 6 lines per inch";
    }
  }
}

TEST_F(PdfOfASheet, SameBytesTwiceAndItsDescription) {
  const std::string bytes = testing::sheetBytes('w',
                                                "121"
                                                "12\r ");
  const PdfOptions options{.title = "MATH WORKSHEET - WHOLE NUMBER ADDITION - SHEET # 730",
                           .subject = "2 and 1 digits, 12 problems",
                           .keywords = "seed 1234"};
  const std::string pdf = renderPdf(bytes, options);
  // Byte-identical output is what lets the port tests compare a saved file with a fresh renderPdf
  // of the same sheet.
  EXPECT_EQ(renderPdf(bytes, options), pdf);
  EXPECT_EQ(pdf.find("/ID"), std::string::npos) << "no file identifier";
  EXPECT_EQ(pdf.find("Date"), std::string::npos) << "no creation or modification date";
  auto info = testing::pdfInfo(pdf);
  EXPECT_EQ(info["Title"], options.title);
  EXPECT_EQ(info["Subject"], options.subject);
  EXPECT_EQ(info["Keywords"], "seed 1234");
  EXPECT_EQ(info["Creator"], pdfCreator());
  EXPECT_TRUE(pdfCreator().starts_with("Tabulon ")) << pdfCreator();
  EXPECT_EQ(info["Pages"], "2");
  // Letter applies here because no .paper option was given.
  EXPECT_EQ(info["Page size"], "612 x 792 pts (letter)");
  EXPECT_EQ(testing::pdfInfo(renderPdf(bytes, {.paper = PaperSize::A4}))["Page size"],
            "595.276 x 841.89 pts (A4)");
}

TEST_F(PdfOfASheet, CharactersKeepTheirShapes) {
  // Quotes stay straight; code page 437 becomes the same character, or "?" without one.
  const std::string pdf = renderPdf("it's \"x\" `y` 5 \xF6 2 \xC4\r\n", {});
  EXPECT_EQ(nonEmptyLines(testing::pdfLayoutText(pdf).at(0), 0),
            std::vector<std::string>{"it's \"x\" `y` 5 \xC3\xB7 2 ?"});
}

TEST_F(PdfOfASheet, NothingPrintedIsOneBlankPage) {
  // An elite switch, line ends and a form feed print no character, and the test expects exactly
  // one empty page rather than none or two.
  const std::string pdf = renderPdf("\x1bP\r\n\f\r\n", {});
  EXPECT_EQ(testing::pdfInfo(pdf)["Pages"], "1");
  EXPECT_TRUE(testing::pdfWords(pdf).at(0).words.empty());
}

}  // namespace
}  // namespace tabulon
