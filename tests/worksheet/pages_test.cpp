/*
 * Checks the heading and page-command output by printing into a MemoryPort. The tests compare the
 * raw bytes, or the text that printerText makes from them, where CR LF reads as a newline.
 */
#include "worksheet/pages.hpp"

#include <gtest/gtest.h>

#include "harness.hpp"
#include "test_doubles.hpp"

namespace tabulon {
namespace {

using testing::printerText;

// This 80-column date line is the second line of a continuation worksheet heading.
const std::string kDateLine80 =
    "DATE ___/___/___  PERIOD ____  UNIT_____________  NAME _________________________";

TEST(PageHeadings, ContinuationHeadingPutsTheSheetNumberInTheNextFreeZone) {
  MemoryPort port;
  Printer printer(port);
  printSheetHeader(printer, "MATH WORKSHEET - WHOLE NUMBER ADDITION", kDateLine80, " 417", 2);
  // The title has 38 characters and is followed by four spaces, so "SHEET #" begins at column 43.
  // The date line comes next, followed by blank lines.
  EXPECT_EQ(printerText(port.bytes()),
            "MATH WORKSHEET - WHOLE NUMBER ADDITION    SHEET #  417 - 2 $\n"
            "\n" +
                kDateLine80 + "\n\n\n\n\n\n\n");
}

TEST(PageHeadings, SheetNumberColumnFollowsTheTitleLength) {
  struct Case {
    std::string title;
    std::size_t sheetColumn;
  };
  // A 40-character title still leaves "SHEET #" at column 43, but a 44-character title pushes it
  // to column 57.
  const Case cases[] = {{"ANSWER KEY - MULTIPLICATION OF FRACTIONS", 43},
                        {"MATH WORKSHEET - WHOLE NUMBER MULTIPLICATION", 57}};
  for (const auto& c : cases) {
    MemoryPort port;
    Printer printer(port);
    printKeyHeader(printer, c.title, " 5", 3);
    const std::string& bytes = port.bytes();
    EXPECT_EQ(bytes.find("SHEET # ") + 1, c.sheetColumn) << c.title;
    // A key heading has no date line and ends with a trailing space and three CR LF pairs.
    EXPECT_EQ(bytes.substr(bytes.find("SHEET # ")), "SHEET #  5 - 3 \r\n\r\n\r\n");
  }
}

TEST(PageCommands, FormFeedPitchAndBlankLines) {
  MemoryPort port;
  Printer printer(port);
  // Zero blank lines writes nothing.
  printBlankLines(printer, 0);
  EXPECT_EQ(port.bytes(), "");
  selectElitePitch(printer);
  selectPicaPitch(printer);
  formFeed(printer);
  printBlankLines(printer, 2);
  // The elite escape, the pica escape and the form feed are each followed by their own CR LF.
  EXPECT_EQ(port.bytes(), "\x1bM\r\n\x1bP\r\n\f\r\n\r\n\r\n");
}

}  // namespace
}  // namespace tabulon
