// How the print-queue port gathers a sheet and names it, with the queue itself stood in
// for, so that no scheduler is needed.

#include <gtest/gtest.h>

#include <vector>

#include "devices/errors.hpp"
#include "error_of.hpp"
#include "queue/print_queue_port.hpp"
#include "queue_text.hpp"

namespace tabulon {
namespace {

struct Submitted {
  std::string bytes;
  std::string title;
  std::string name;
};

// Stands in for the real queue with in-memory recorders; a test can change any field between jobs
// to steer the next submission.
struct StandIn {
  std::vector<Submitted> submitted;
  std::vector<std::string> kept;
  std::string failure;  // the queue's failure for every job, when not empty
  // Job 12 on queue office, not paused; a test sets the paused flag to get a waiting note.
  QueueReceipt receipt{12, "office", false};
  int stopSignal = 0;  // a stop signal that comes while the queue keeps the port waiting

  // The renderer prefixes "%PDF " so a test can tell rendered bytes from raw ones; the keeper
  // records the unrendered bytes and always answers sheet-417.pdf.
  PrintQueuePort port(const char* destination) {
    return PrintQueuePort(
        testing::queueTargetOf(destination),
        [](std::string_view bytes, const PrintJobInfo&) { return "%PDF " + std::string(bytes); },
        [this](std::string_view bytes, const PrintJobInfo&) {
          kept.emplace_back(bytes);
          return std::string("sheet-417.pdf");
        },
        [this] { return stopSignal; },
        [this](const QueueTarget&, const QueueDocument& document, const StopProbe& stop) {
          // The stop is checked before the failure, so when both are set the stop wins and nothing
          // is recorded.
          if (const int signal = stop()) throw HostStopped{signal};
          if (!failure.empty()) throw QueueFailure(failure);
          submitted.push_back({std::string(document.bytes), document.title, document.name});
          return receipt;
        });
  }
};

// The sheet number carries a leading space; the tests expect it trimmed, as in the title "sheet
// 417" and keptOnStop's "417".
const PrintJobInfo kInfo{"MATH WORKSHEET - INTEGER DIVISION", " 417", "3 and 2 digits", nullptr};

TEST(PrintQueuePortRules, OneJobPerSheetNamedAfterItsTitleAndNumber) {
  StandIn queue;
  PrintQueuePort port = queue.port("lp:office");
  // Bytes written before beginJob still land at the front of the first sheet, as the expected
  // bytes of submitted[0] show.
  port.write("\x1bP");  // before the job: part of the sheet all the same
  port.beginJob(kInfo);
  port.write("WORKSHEET\r\n\f");
  port.write("KEY\r\n\f");
  port.endJob();
  // An empty job submits nothing; a later one with an empty title falls back to "Tabulon", and an
  // empty number gives the name "sheet.pdf".
  port.beginJob(PrintJobInfo{"", "", "", nullptr});
  port.endJob();  // nothing printed: nothing queued
  port.beginJob(PrintJobInfo{"", "", "", nullptr});
  port.write("X");
  port.endJob();

  ASSERT_EQ(queue.submitted.size(), 2u);
  EXPECT_EQ(queue.submitted[0].bytes, "%PDF \x1bPWORKSHEET\r\n\fKEY\r\n\f");
  EXPECT_EQ(queue.submitted[0].title, "MATH WORKSHEET - INTEGER DIVISION - sheet 417");
  EXPECT_EQ(queue.submitted[0].name, "sheet-417.pdf");
  EXPECT_EQ(queue.submitted[1].bytes, "%PDF X");
  EXPECT_EQ(queue.submitted[1].title, "Tabulon");
  EXPECT_EQ(queue.submitted[1].name, "sheet.pdf");
}

TEST(PrintQueuePortRules, RawSheetsGoUnrendered) {
  StandIn queue;
  // The lp-raw prefix sends the sheet as raw bytes, so no "%PDF " prefix appears and the name ends
  // in .prn.
  PrintQueuePort port = queue.port("lp-raw:dotmatrix");
  port.beginJob(kInfo);
  port.write("\x1bM 1) 12\r\n\f");
  port.endJob();
  ASSERT_EQ(queue.submitted.size(), 1u);
  EXPECT_EQ(queue.submitted[0].bytes, "\x1bM 1) 12\r\n\f");
  EXPECT_EQ(queue.submitted[0].name, "sheet-417.prn");
}

TEST(PrintQueuePortRules, AFailedSheetIsKeptAndTheNextStartsClean) {
  StandIn queue;
  queue.failure = "Print queue office is not accepting jobs";
  PrintQueuePort port = queue.port("lp:office");
  port.beginJob(kInfo);
  port.write("FIRST\f");
  // The queue's failure reaches the caller as a FatalError, and the keeper receives the printer
  // bytes, not the rendered ones.
  EXPECT_THROW(port.endJob(), FatalError);

  queue.failure.clear();
  port.beginJob(kInfo);
  port.write("SECOND\f");
  port.endJob();
  EXPECT_EQ(queue.kept, std::vector<std::string>{"FIRST\f"});
  ASSERT_EQ(queue.submitted.size(), 1u);
  // Only SECOND's bytes appear: nothing of the failed sheet carries into the next job.
  EXPECT_EQ(queue.submitted[0].bytes, "%PDF SECOND\f");
}

TEST(PrintQueuePortRules, ARendererFailureKeepsThePrinterBytes) {
  std::vector<std::string> kept;
  int submitted = 0;
  // The renderer throws, so the keeper runs and the submitter is never called; the empty stop
  // probe is never needed.
  PrintQueuePort port(
      QueueTarget{"office", QueueFormat::Pdf},
      [](std::string_view, const PrintJobInfo&) -> std::string {
        throw std::runtime_error("Out of memory");
      },
      [&](std::string_view bytes, const PrintJobInfo&) {
        kept.emplace_back(bytes);
        return std::string("/tmp/sheet-417.pdf");
      },
      {},
      [&](const QueueTarget&, const QueueDocument&, const StopProbe&) {
        ++submitted;
        return QueueReceipt{};
      });
  port.beginJob(kInfo);
  port.write("SHEET\f");
  if (const auto error = testing::errorOf<FatalError>([&] { port.endJob(); },
                                                      "the sheet should not count as printed")) {
    // The renderer's message comes first, then the kept path; where() spells the target as
    // lp:office.
    EXPECT_STREQ(error->what(), "Out of memory; sheet kept as /tmp/sheet-417.pdf");
    EXPECT_EQ(error->where(), "printing to lp:office");
  }
  EXPECT_EQ(kept, std::vector<std::string>{"SHEET\f"});
  EXPECT_EQ(submitted, 0);
}

TEST(PrintQueuePortRules, AKeeperThatFailsStillLeavesTheQueuesFailureFirst) {
  int calls = 0;
  // A raw target gets a null renderer, which the port must not call; both the keeper and the queue
  // fail.
  PrintQueuePort port(
      QueueTarget{"nowhere", QueueFormat::Raw}, nullptr,
      [&](std::string_view, const PrintJobInfo&) -> std::string {
        ++calls;
        throw FatalError("Disk full", "keeping sheet-417.pdf");
      },
      {},
      [](const QueueTarget&, const QueueDocument&, const StopProbe&) -> QueueReceipt {
        throw QueueFailure("No print queue named nowhere");
      });
  port.beginJob(kInfo);
  port.write("SHEET\f");
  if (const auto error = testing::errorOf<FatalError>([&] { port.endJob(); },
                                                      "the sheet should not count as printed")) {
    // The queue's cause leads, and the keeper's what() follows "sheet not kept" without its
    // where().
    EXPECT_STREQ(error->what(), "No print queue named nowhere; sheet not kept: Disk full");
    EXPECT_EQ(error->where(), "printing to lp-raw:nowhere");
  }
  // The keeper is tried once and not retried after its own failure.
  EXPECT_EQ(calls, 1);
}

TEST(PrintQueuePortRules, APausedQueueSaysTheJobWaitsUntilTheNextSheetPrints) {
  StandIn queue;
  queue.receipt.paused = true;
  PrintQueuePort port = queue.port("lp:office");
  port.beginJob(kInfo);
  port.write("FIRST\f");
  port.endJob();
  // The paused receipt yields a note that names the job number and the queue.
  EXPECT_EQ(port.jobNote(), "job 12 waits: queue office is paused");

  queue.receipt = {13, "office", false};
  port.beginJob(kInfo);
  port.write("SECOND\f");
  port.endJob();
  // A later job on a queue that is not paused clears the note.
  EXPECT_EQ(port.jobNote(), "");
}

TEST(PrintQueuePortRules, AStopWhileTheQueueWaitsKeepsTheSheetAndStops) {
  StandIn queue;
  queue.stopSignal = 15;
  PrintQueuePort port = queue.port("lp:office");
  port.beginJob(kInfo);
  port.write("SHEET\f");
  if (const auto stopped =
          testing::errorOf<HostStopped>([&] { port.endJob(); }, "the stop should end the run")) {
    EXPECT_EQ(stopped->signal, 15);
  }
  EXPECT_EQ(queue.kept, std::vector<std::string>{"SHEET\f"});
  ASSERT_TRUE(port.keptOnStop());
  // keptOnStop holds the trimmed sheet number and the keeper's path for the caller.
  EXPECT_EQ(port.keptOnStop()->sheetNumber, "417");
  EXPECT_EQ(port.keptOnStop()->path, "sheet-417.pdf");
  EXPECT_TRUE(queue.submitted.empty());
}

// The keys of a set queued with its keys last wait for finish(); a queue that fails then,
// or a stop, keeps each of those sheets whole and says which keys were not sent.
TEST(PrintQueuePortRules, KeysHeldForTheEndAreKeptWhenTheyCannotBeSent) {
  // Both ways of losing the held keys are run: a queue that fails, and a stop.
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped" : "failed");
    StandIn queue;
    PrintQueuePort port = queue.port("lp:office");
    // The merger returns one document that names how many sheets it was given, standing for the
    // combined keys.
    port.arrange({KeyOrder::Last, false, PageStyle::Printer, false},
                 [](const std::vector<QueuedSheet>& sheets, SheetHalf) {
                   return "%PDF keys of " + std::to_string(sheets.size());
                 });
    for (const char* number : {" 1", " 2"}) {
      port.beginJob({kInfo.title, number, kInfo.settings, nullptr});
      port.write("WORKSHEET\r\n\f");
      port.beginKey();
      port.write("KEY\r\n\f");
      port.endJob();
    }
    // With keys last, each endJob submits only its worksheet; both keys wait in the port.
    ASSERT_EQ(queue.submitted.size(), 2u);
    EXPECT_FALSE(port.printerPauses());
    if (stopped) {
      queue.stopSignal = 15;
    } else {
      queue.failure = "Cannot reach the print service";
    }
    try {
      // finish() is expected to throw in both cases, with "Stopped" as the cause of a stop,
      // listing the sheets whose keys were not sent and one kept path per sheet.
      port.finish();
      ADD_FAILURE() << "the keys were sent";
    } catch (const FatalError& error) {
      EXPECT_EQ(std::string(error.what()),
                std::string(stopped ? "Stopped" : "Cannot reach the print service") +
                    "; the answer keys of sheets 1, 2 were not sent; sheet kept as "
                    "sheet-417.pdf, sheet kept as sheet-417.pdf");
    }
    // Each sheet is kept whole, worksheet and key together, and only once.
    EXPECT_EQ(queue.kept,
              (std::vector<std::string>{"WORKSHEET\r\n\fKEY\r\n\f", "WORKSHEET\r\n\fKEY\r\n\f"}));
    port.finish();  // nothing is held any more
    EXPECT_EQ(queue.kept.size(), 2u);
  }
}

// A service that failed on a worksheet is not waited on again for the held keys: they are kept
// at once, with the failure that gave it up.
TEST(PrintQueuePortRules, AServiceThatFailedIsGivenUpOnceAndTheHeldKeysKeptAtOnce) {
  StandIn queue;
  int tries = 0;
  PrintQueuePort port(
      testing::queueTargetOf("lp:office"),
      [](std::string_view bytes, const PrintJobInfo&) { return std::string(bytes); },
      [&queue](std::string_view bytes, const PrintJobInfo&) {
        queue.kept.emplace_back(bytes);
        return std::string("sheet-417.pdf");
      },
      [] { return 0; },
      [&](const QueueTarget&, const QueueDocument&, const StopProbe&) {
        // The first submission succeeds and every later one fails, so sheet 2's worksheet is the
        // one refused.
        if (++tries > 1) throw QueueFailure("The print service did not answer");
        return queue.receipt;
      });
  port.arrange({KeyOrder::Last, false, PageStyle::Printer, false},
               [](const std::vector<QueuedSheet>&, SheetHalf) { return std::string("%PDF"); });
  for (const char* number : {" 1", " 2"}) {
    port.beginJob({kInfo.title, number, kInfo.settings, nullptr});
    port.write("WORKSHEET\r\n\f");
    port.beginKey();
    port.write("KEY\r\n\f");
    // Only sheet 2's endJob fails, so finish() names only sheet 1 as having a held key.
    EXPECT_EQ(number[1] == '2', testing::failureOf([&] { port.endJob(); }) != "");
  }
  EXPECT_EQ(testing::failureOf([&] { port.finish(); }),
            "The print service did not answer; the answer keys of sheets 1 were not sent; sheet "
            "kept as sheet-417.pdf");
  // tries stays at 2: finish() keeps the held keys without submitting to the service again.
  EXPECT_EQ(tries, 2) << "the held keys waited on the service again";
  EXPECT_EQ(queue.kept.size(), 2u);
}

}  // namespace
}  // namespace tabulon
