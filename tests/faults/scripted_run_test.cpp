// One whole run of the program as a teacher would make it: the title, one sheet of each
// kind of number from the menu, each filed as a PDF, then quit. It passes on its own and is
// also run under valgrind, so that every layer (dialogues, generation, printing, the paper
// model, libharu and the files) is checked for memory errors and leaks in one go.
#include <gtest/gtest.h>

#include "devices/screen_dump.hpp"
#include "harness.hpp"
#include "paper/pdf_port.hpp"
#include "pdf_tools.hpp"
#include "shell/batch.hpp"
#include "shell/program.hpp"

namespace tabulon {
namespace {

struct Sheet {
  char menuKey;
  BatchRequest request;
  const char* title;
};

BatchRequest request(SheetKind kind, Operation operation) {
  BatchRequest r;
  r.kind = kind;
  r.operation = operation;
  r.firstDigits = 3;
  r.secondDigits = 2;
  r.count = "12";
  return r;
}

TEST(ScriptedRun, TitleOneSheetOfEachKindThenQuit) {
  const Sheet sheets[] = {
      {'1', request(SheetKind::Whole, Operation::Multiply), "WHOLE NUMBER MULTIPLICATION"},
      {'2', request(SheetKind::Integer, Operation::Subtract), "SUBTRACTION OF INTEGERS"},
      {'3', request(SheetKind::Decimal, Operation::Divide), "DIVISION OF DECIMALS"},
      {'4', request(SheetKind::Fraction, Operation::Add), "ADDITION OF FRACTIONS"},
  };
  testing::ScratchFolder folder;
  ScriptedHost host;
  PdfFolderPort port(folder.path());
  FixedSiteFile site(testing::kSampleSite);
  Generator random(20240611);
  Session session(host, port, random, site);

  host.type("\r");
  for (const Sheet& sheet : sheets) {
    host.type(std::string(1, sheet.menuKey), 1.0);
    host.type(dialogueKeys(sheet.request), 1.0);
  }
  host.type("5", 60.0);
  RunResult result;
  try {
    result = runProgram(session);
  } catch (const ScriptEnded&) {
    FAIL() << "the run asked for more keys than the script has, at\n"
           << screenText(session.console);
  }

  EXPECT_EQ(result.end, RunEnd::Normal);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_TRUE(host.scriptUsedUp());
  ASSERT_EQ(port.saved().size(), std::size(sheets));
  if (!testing::popplerInstalled()) GTEST_SKIP() << "poppler-utils are needed to read the PDFs";
  // Each sheet in its own file, in the order printed: the worksheet, then its answer key.
  for (std::size_t i = 0; i < std::size(sheets); ++i) {
    const std::string& path = port.saved()[i].path;
    const std::string pdf = testing::readFile(path);
    auto info = testing::pdfInfo(pdf);
    EXPECT_NE(info["Title"].find(sheets[i].title), std::string::npos)
        << path << ": " << info["Title"];
    const std::vector<std::string> pages = testing::pdfLayoutText(pdf);
    ASSERT_GE(pages.size(), 2u) << path;
    EXPECT_NE(pages.front().find("MATH WORKSHEET"), std::string::npos) << path;
    EXPECT_NE(pages.back().find("ANSWER KEY"), std::string::npos) << path;
  }
}

}  // namespace
}  // namespace tabulon
