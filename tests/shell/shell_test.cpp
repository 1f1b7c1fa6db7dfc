#include <gtest/gtest.h>

#include "devices/screen_dump.hpp"
#include "harness.hpp"
#include "test_doubles.hpp"

namespace tabulon {
namespace {

using testing::Headless;

TEST(ShellScreens, TitleMenuAndClosingScreensCellByCell) {
  Headless title;
  EXPECT_FALSE(title.runProgram());
  testing::expectGolden("shell/title", title.dump());

  Headless menu;
  menu.host.type("\r");
  EXPECT_FALSE(menu.runProgram());
  testing::expectGolden("shell/menu", menu.dump());

  Headless closing;
  closing.host.type("\r5");
  const std::optional<RunResult> result = closing.runProgram();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->end, RunEnd::Normal);
  EXPECT_EQ(result->exitStatus, 0);
  testing::expectGolden("shell/closing", closing.dump());
  // The highlight pause, then the closing screen's ten seconds, each counted in ticks.
  const std::vector<double>& waits = closing.host.waits();
  ASSERT_GE(waits.size(), 2u);
  EXPECT_NEAR(waits[waits.size() - 2], 55 / 18.2, 1e-9);
  EXPECT_NEAR(waits.back(), 182 / 18.2, 1e-9);
}

TEST(ShellScreens, SiteLineIsCentredOnTheTitleAndItsTextHeadsTheMenu) {
  struct Case {
    std::string file;
    std::string titleRow9;
    std::string menuRow1;
  };
  const std::string longLine = "SN-00417" + std::string(100, 'L');
  const Case cases[] = {
      {"SN-00417Springfield School\r\n", std::string(26, ' ') + "SN-00417Springfield School",
       std::string(30, ' ') + "Springfield School"},
      {"SN-00417Room 5, Hall B\r\n", std::string(36, ' ') + "Hall B", ""},
      {"SN-00417Springfield School\r\n\r\n", "", ""},
      {"", "", ""},
      // Too long to centre: the first 79 characters, from column 1.
      {longLine, longLine.substr(0, 79), std::string(79, 'L')},
  };
  for (const auto& c : cases) {
    Headless title(c.file);
    title.runProgram();
    EXPECT_EQ(title.row(9), c.titleRow9) << c.file;
    Headless menu(c.file);
    menu.host.type("\r");
    menu.runProgram();
    EXPECT_EQ(menu.row(1), c.menuRow1) << c.file;
  }
  // An empty site text leaves one blank in banner colours at column 40.
  Headless hall(std::string("SN-00417Room 5, Hall B\r\n"));
  hall.host.type("\r");
  hall.runProgram();
  EXPECT_EQ(hall.session.console.cellAt(1, 40), (Cell{' ', 14, 4}));
  EXPECT_EQ(hall.session.console.cellAt(1, 41), (Cell{' ', 14, 1}));
}

TEST(ShellFlow, TypedTextOnTheTitleScreenIsEchoedAndAskedAgain) {
  Headless h;  // only an empty answer (blanks count as empty) goes on to the menu
  h.host.type("abc\r").type("a,b\r").type("   \r").type("5");
  ASSERT_TRUE(h.runProgram());
  Headless title;
  title.host.type("abc\r").type("a,b\r");
  title.runProgram();
  // Each answer ends a line; on row 24 that scrolls the screen up.
  EXPECT_EQ(title.row(21), std::string(27, ' ') + "Press RETURN to continueabc");
  EXPECT_EQ(title.row(22), "a,b");
  EXPECT_EQ(title.row(23), "Redo from start");
  EXPECT_EQ(title.session.console.cursorRow(), 24);
}

TEST(ShellFlow, MenuIgnoresOtherKeysAndAKeyDuringTheHighlightGoesToTheFamily) {
  Headless h;
  h.host.type("\r").type("70a\r").press(std::string("\0H", 2)).type("2");
  h.host.type("5", 1.0);  // pressed one second into the highlight pause
  h.host.type("5");
  const std::optional<RunResult> result = h.runProgram();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->end, RunEnd::Normal);
  // The highlight pause ended after one second, and the integer family took the 5 at once.
  const std::vector<double>& waits = h.host.waits();
  EXPECT_NE(std::find(waits.begin(), waits.end(), 1.0), waits.end());
  EXPECT_TRUE(h.port.bytes().empty());
}

// A site file that changes after its first read.
class ChangingSiteFile : public SiteFile {
 public:
  std::optional<std::string> read() override {
    return reads_++ == 0 ? testing::kSampleSite : "SN-00417Somewhere Else\r\n";
  }

 private:
  int reads_ = 0;
};

TEST(ShellFlow, MenuRedrawsWithTheSameHeaderAfterAFamilyReturns) {
  ScriptedHost host;
  MemoryPort port;
  Generator random(1);
  ChangingSiteFile site;
  Session session(host, port, random, site);
  host.type("15");  // whole numbers, which read the file again, then straight back
  EXPECT_THROW(runMainMenu(session), ScriptEnded);
  EXPECT_EQ(rowText(session.console, 1), std::string(24, ' ') + "Springfield Elementary School");
  EXPECT_EQ(rowText(session.console, 8), std::string(27, ' ') + " 1.        Whole Numbers");
}

TEST(ShellFlow, MissingSiteFileEndsWithTheErrorReport) {
  Headless h(std::nullopt);
  h.host.type("x");
  const std::optional<RunResult> result = h.runProgram();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->end, RunEnd::FatalError);
  EXPECT_NE(result->exitStatus, 0);
  EXPECT_EQ(h.row(1), "File not found in readSiteLine");
  EXPECT_EQ(h.row(2), "Hit any key to return to system");
}

TEST(ShellFlow, BreakKeyEndsTheRunAtOnce) {
  Headless h;
  h.host.type("\r\x03");
  const std::optional<RunResult> result = h.runProgram();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->end, RunEnd::Break);
  EXPECT_EQ(h.row(19), "*Break*");
}

}  // namespace
}  // namespace tabulon
