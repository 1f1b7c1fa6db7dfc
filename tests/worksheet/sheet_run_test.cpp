#include "worksheet/sheet_run.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "devices/screen_dump.hpp"
#include "families/whole/run_whole_numbers.hpp"
#include "harness.hpp"
#include "test_doubles.hpp"

namespace tabulon {
namespace {

// Remembers what the display showed each time the program brought it up to date.
class WatchedHost : public ScriptedHost {
 public:
  void showScreen(const Console& screen) override {
    ScriptedHost::showScreen(screen);
    shown.push_back({rowText(screen, 16), rowText(screen, 23)});
  }
  struct Shown {
    std::string row16;
    std::string row23;
  };
  std::vector<Shown> shown;
};

// Remembers the status line that stood on row 23 when bytes reached the printer.
class WatchingPort : public MemoryPort {
 public:
  explicit WatchingPort(const Console*& console) : console_(console) {}
  void write(std::string_view bytes) override {
    MemoryPort::write(bytes);
    const std::string status = rowText(*console_, 23);
    if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
  }
  std::vector<std::string> statuses;

 private:
  const Console*& console_;
};

TEST(SheetRun, TheScreenIsShownBeforeEveryStepThatTakesTime) {
  WatchedHost host;
  const Console* console = nullptr;
  WatchingPort port(console);
  Generator random(3);
  FixedSiteFile site(testing::kSampleSite);
  Session session(host, port, random, site);
  console = &session.console;
  host.type("1216\r ");
  try {
    runWholeNumbers(session);
  } catch (const ScriptEnded&) {
    FAIL() << "the sheet did not finish";
  }

  // The WORKING box with its counter was on the display while the problems were drawn.
  int workingShown = 0;
  for (const auto& s : host.shown) workingShown += s.row16.find("WORKING...") != std::string::npos;
  EXPECT_GE(workingShown, 6);

  // Each status line was on the display when the printer got the bytes that follow it.
  const std::vector<std::string> expected = {"     Printing out worksheet...",
                                             "     Printing out answer key...",
                                             std::string(26, ' ') + "RETURNING TO MAIN MENU..."};
  EXPECT_EQ(port.statuses, expected);
  for (const std::string& status : expected) {
    bool seen = false;
    for (const auto& s : host.shown) seen = seen || s.row23 == status;
    EXPECT_TRUE(seen) << status;
  }
  ASSERT_EQ(port.jobs().size(), 1u);
  EXPECT_EQ(port.jobs()[0].title, "MATH WORKSHEET - WHOLE NUMBER ADDITION");
  EXPECT_EQ(port.jobs()[0].sheetNumber.find(' '), std::string::npos);
  EXPECT_EQ(port.endedJobs(), 1);
}

// A plan whose rows are one short line each, to show what the run itself prints.
std::string printedPlan(SheetPlan plan) {
  testing::Headless h;
  plan.siteText = "Site";
  plan.worksheetTitle = "MATH WORKSHEET - X";
  plan.keyTitle = "ANSWER KEY - X";
  plan.dateLine = "DATE";
  plan.sheetLabel = " 7";
  plan.printWorksheetRow = [](Printer& p, int i) { p.printText("row " + std::to_string(i)); };
  plan.printKeyRow = [](Printer& p, int i) { p.printText("key " + std::to_string(i)); };
  printSheet(h.session, plan);
  return h.printed();
}

TEST(SheetRun, PagesPitchesAndEndingFollowThePlan) {
  SheetPlan stacked;
  stacked.count.typed = 15;
  stacked.headingBlankLines = 1;
  EXPECT_EQ(printedPlan(stacked),
            "\n" + std::string(37, ' ') + "Site\n" + std::string(30, ' ') +
                "MATH WORKSHEET - X\n\nDATE\n\nSHEET #  7 - 1 $\n\n"
                "row 1\nrow 4\nrow 7\nrow 10\n<FF>\n"
                "MATH WORKSHEET - X          SHEET #  7 - 2 $\n\nDATE\n\n\n\n\n\n"
                "row 13\n<FF>\n"
                "\n" +
                std::string(32, ' ') +
                "ANSWER KEY - X\n\nSHEET #  7 - 1 $\n\n"
                "key 1\nkey 4\nkey 7\nkey 10\nkey 13\n<ESC>P\n<FF>\n");

  // Fifteen to a worksheet page, the key in pica between elite rows, form feed last but one.
  SheetPlan fraction;
  fraction.count.typed = 6;
  fraction.problemsPerPage = 6;
  fraction.answersPerKeyPage = 6;
  fraction.headingBlankLines = 0;
  fraction.eliteWorksheet = true;
  fraction.picaKeyHeading = true;
  fraction.eliteKey = true;
  fraction.formFeedBeforePica = true;
  fraction.keySheetText = "SHEET #";
  const std::string text = printedPlan(fraction);
  EXPECT_TRUE(text.ends_with("SHEET #  7 - 1 $\n<ESC>M\nrow 1\nrow 4\n<FF>\n<ESC>P\n\n" +
                             std::string(32, ' ') +
                             "ANSWER KEY - X\n\nSHEET # 7 - 1 $\n\n<ESC>M\nkey 1\nkey 4\n<FF>\n"
                             "ANSWER KEY - X              SHEET #  7 - 2 $\n\n\n<FF>\n<ESC>P\n"))
      << text;
}

// The printer's pauses are kept only where a printer prints; a sheet that is only filed
// shows each status line a second. The key starts right after the worksheet's form feed.
TEST(SheetRun, PausesOnlyWhereThereIsAPrinter) {
  class FilingPort : public MemoryPort {
   public:
    bool printerPauses() const override { return false; }
  };
  for (const bool printer : {true, false}) {
    SCOPED_TRACE(printer ? "printer" : "file");
    ScriptedHost host;
    MemoryPort printing;
    FilingPort filing;
    MemoryPort& port = printer ? printing : filing;
    Generator random(3);
    FixedSiteFile site(testing::kSampleSite);
    Session session(host, port, random, site);
    host.type("12199\r ");
    runWholeNumbers(session);
    std::vector<double> pauses;
    for (double wait : host.waits()) {
      if (wait >= 0.9) pauses.push_back(wait);
    }
    const std::vector<double> expected =
        printer ? std::vector<double>{std::nearbyint(79 * 18.2) / 18.2,
                                      std::nearbyint(41 * 18.2) / 18.2}
                : std::vector<double>{std::nearbyint(18.2) / 18.2, std::nearbyint(18.2) / 18.2};
    EXPECT_EQ(pauses, expected);
    ASSERT_EQ(port.keyStarts().size(), 1u);
    const std::size_t key = port.keyStarts()[0];
    EXPECT_EQ(port.bytes().substr(key - 3, 3), "\f\r\n");
    EXPECT_EQ(port.bytes().find("ANSWER KEY"), port.bytes().find("ANSWER KEY", key));
  }
}

}  // namespace
}  // namespace tabulon
