// The print-queue port against a print service that misbehaves, and the check made before
// any work against a scheduler of the test's own: every wait is bounded, a stop signal ends
// a stalled wait at once, every cause is named as it is, and the sheet is always kept.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <regex>
#include <vector>

#include "devices/errors.hpp"
#include "error_of.hpp"
#include "misbehaving_service.hpp"
#include "private_scheduler.hpp"
#include "queue/print_queue_port.hpp"
#include "queue_text.hpp"

namespace tabulon {
namespace {

using Clock = std::chrono::steady_clock;
using Manner = MisbehavingService::Manner;

const PrintJobInfo kInfo{"MATH WORKSHEET - WHOLE NUMBER ADDITION", " 417", "2 and 1 digits",
                         nullptr};
const QueueBounds kShortBounds{1000, 1.0};
const StopProbe kNoStop = [] { return 0; };

struct Kept {
  std::vector<std::string> sheets;

  SheetKeeper keeper() {
    return [this](std::string_view bytes, const PrintJobInfo&) {
      sheets.emplace_back(bytes);
      return std::string("/home/teacher/sheet-417.pdf");
    };
  }
};

// A port whose waits on the service have the short bounds.
PrintQueuePort portTo(const char* destination, Kept& kept, StopProbe stop = kNoStop) {
  return PrintQueuePort(
      testing::queueTargetOf(destination),
      [](std::string_view bytes, const PrintJobInfo&) { return std::string(bytes); }, kept.keeper(),
      std::move(stop),
      [](const QueueTarget& target, const QueueDocument& document, const StopProbe& stopRequested) {
        return submitToQueue(target, document, stopRequested, kShortBounds);
      });
}

void printSheet(PrinterPort& port) {
  port.beginJob(kInfo);
  port.write("\x1bM  1)  12\r\n\f");
  port.endJob();
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(QueueServiceFaults, EachMisbehaviourIsNamedTrulyWithinTheBound) {
  struct Case {
    Manner manner;
    const char* cause;
  };
  const Case cases[] = {
      {Manner::Silent, "The print service did not answer"},
      {Manner::HangsUp, "The print service closed the connection"},
      {Manner::Garbage, "The print service gave an answer that cannot be read"},
      {Manner::GarbageHeldOpen, "The print service gave an answer that cannot be read"},
      {Manner::ServerError, "The print service answered with an error (HTTP 500)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    MisbehavingService service(c.manner);
    useScheduler(service.address());
    for (const char* destination : {"lp-raw:paper", "lp"}) {
      SCOPED_TRACE(destination);
      Kept kept;
      PrintQueuePort port = portTo(destination, kept);
      const auto started = Clock::now();
      EXPECT_EQ(testing::failureOf([&] { printSheet(port); }),
                std::string(c.cause) + "; sheet kept as /home/teacher/sheet-417.pdf");
      EXPECT_LT(secondsSince(started), kShortBounds.silentSeconds + 1.5);
      EXPECT_EQ(kept.sheets.size(), 1u);
      // The check before any work says the same, as fast.
      const auto checked = Clock::now();
      EXPECT_EQ(checkQueue(testing::queueTargetOf(destination), kNoStop, kShortBounds), c.cause);
      EXPECT_LT(secondsSince(checked), kShortBounds.silentSeconds + 1.5);
    }
    EXPECT_GE(service.connections(), 1);
  }
}

TEST(QueueServiceFaults, AStopSignalEndsAStalledWaitAtOnceAndKeepsTheSheet) {
  MisbehavingService service(Manner::Silent);
  useScheduler(service.address());
  // The signal comes a moment into the wait; the bound itself is far away.
  const auto started = Clock::now();
  const StopProbe stopAfterAMoment = [started] {
    return secondsSince(started) > 0.3 ? SIGTERM : 0;
  };
  Kept kept;
  PrintQueuePort port(
      testing::queueTargetOf("lp:paper"),
      [](std::string_view bytes, const PrintJobInfo&) { return std::string(bytes); }, kept.keeper(),
      stopAfterAMoment);
  if (const auto stopped =
          testing::errorOf<HostStopped>([&] { printSheet(port); }, "the stop should end the run")) {
    EXPECT_EQ(stopped->signal, SIGTERM);
  }
  EXPECT_LT(secondsSince(started), 1.0);
  EXPECT_EQ(kept.sheets.size(), 1u);
  ASSERT_TRUE(port.keptOnStop());
  EXPECT_EQ(port.keptOnStop()->path, "/home/teacher/sheet-417.pdf");
  EXPECT_EQ(port.keptOnStop()->sheetNumber, "417");
}

TEST(QueueServiceFaults, TheStartCheckNamesWhatStandsInTheWay) {
  PrivateScheduler scheduler;
  struct Case {
    const char* destination;
    const char* problem;
  };
  const Case cases[] = {
      {"lp", ""},
      {"lp:paper", ""},
      {"lp-raw:capture", ""},
      {"lp:nosuch", "No print queue named nosuch"},
      {"lp-raw:closed", "Print queue closed is not accepting jobs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    EXPECT_EQ(checkQueue(testing::queueTargetOf(c.destination), kNoStop), c.problem);
  }

  // Paused but taking jobs: the check lets it through, and the job says that it waits.
  scheduler.pauseQueue("capture");
  EXPECT_EQ(checkQueue(testing::queueTargetOf("lp-raw:capture"), kNoStop), "");
  Kept kept;
  PrintQueuePort port = portTo("lp-raw:capture", kept);
  printSheet(port);
  EXPECT_TRUE(std::regex_match(port.jobNote(),
                               std::regex("job [1-9][0-9]* waits: queue capture is paused")))
      << port.jobNote();
  EXPECT_TRUE(kept.sheets.empty());

  scheduler.removeQueue("paper");
  EXPECT_EQ(checkQueue(testing::queueTargetOf("lp"), kNoStop), "No default print queue");

  scheduler.stop();
  EXPECT_EQ(checkQueue(testing::queueTargetOf("lp:paper"), kNoStop),
            "Cannot reach the print service");
}

}  // namespace
}  // namespace tabulon
