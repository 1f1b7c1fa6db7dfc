#include <gtest/gtest.h>

#include "devices/errors.hpp"
#include "devices/screen_dump.hpp"
#include "harness.hpp"
#include "scripted_host.hpp"
#include "shell/program.hpp"
#include "test_doubles.hpp"

namespace tabulon {
namespace {

// A printer that takes the first `limit` bytes and then fails with `message`, keeping
// what it took, as a file or device does when it fills up or goes away mid-sheet.
class FailingPort : public PrinterPort {
 public:
  FailingPort(std::size_t limit, std::string message)
      : limit_(limit), message_(std::move(message)) {}

  void write(std::string_view bytes) override {
    const std::size_t room = limit_ - kept_.size();
    kept_.append(bytes.substr(0, room));
    if (bytes.size() > room) throw FatalError(message_, "printing to the test printer");
  }
  const std::string& kept() const { return kept_; }

 private:
  std::size_t limit_;
  std::string message_;
  std::string kept_;
};

// Title, whole numbers, a six-problem addition sheet printed, then one key for whatever
// screen comes next.
const std::string kPrintASheet =
    "\r1"
    "121"
    "6\r "
    "x";

// The whole run's printer bytes when nothing fails.
std::string wholeSheet() {
  testing::Headless h(testing::kSampleSite, 7);
  h.host.type(kPrintASheet);
  h.runProgram();
  return h.port.bytes();
}

// The screen row that starts with text, or 0.
int rowStartingWith(const Console& console, const std::string& text) {
  for (int r = 1; r <= Console::kRows; ++r) {
    if (rowText(console, r).rfind(text, 0) == 0) return r;
  }
  return 0;
}

TEST(PrinterFaults, AFailureMidSheetGivesTheErrorReportAndKeepsWhatWasPrinted) {
  const std::string sheet = wholeSheet();
  const std::size_t keyStart = sheet.find("ANSWER KEY");
  ASSERT_NE(keyStart, std::string::npos);
  struct Case {
    const char* where;
    std::size_t limit;
    const char* message;
    const char* report;
  };
  const Case cases[] = {
      {"first byte", 0, "Device fault", "Device fault in printing to the test printer"},
      {"inside the worksheet", sheet.size() / 4, "Disk full",
       "Disk full in printing to the test printer"},
      {"inside the answer key", keyStart + 40, "Device timeout",
       "Device timeout in printing to the test printer"},
      {"final form feed", sheet.size() - 1, "Device fault",
       "Device fault in printing to the test printer"},
      // What was kept comes last, after the place of the fault.
      {"sheet kept", sheet.size() / 2, "Device fault; sheet 7 kept as s7.pdf",
       "Device fault while printing to the test printer; sheet 7 kept as s7.pdf"},
  };
  for (const Case& c : cases) {
    ScriptedHost host;
    FailingPort port(c.limit, c.message);
    FixedSiteFile site(testing::kSampleSite);
    Generator random(7);
    Session session(host, port, random, site);
    host.type(kPrintASheet);
    const RunResult result = runProgram(session);

    EXPECT_EQ(result.end, RunEnd::FatalError) << c.where;
    EXPECT_EQ(result.exitStatus, 1) << c.where;
    EXPECT_TRUE(host.scriptUsedUp()) << c.where << ": the report waits for one key";
    const int report = rowStartingWith(session.console, c.report);
    ASSERT_NE(report, 0) << c.where << "\n" << screenText(session.console);
    EXPECT_EQ(rowText(session.console, report + 1), "Hit any key to return to system") << c.where;
    EXPECT_EQ(port.kept(), sheet.substr(0, c.limit)) << c.where;
  }
}

}  // namespace
}  // namespace tabulon
