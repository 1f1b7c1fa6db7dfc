// The print-queue port against a real CUPS scheduler of the test's own: what lands in
// the queue's file is compared with what was sent, and every failure must keep the sheet.

#include "queue/print_queue_port.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "devices/errors.hpp"
#include "private_scheduler.hpp"
#include "queue_text.hpp"

namespace tabulon {
namespace {

const StopProbe kNoStop = [] { return 0; };
const PrintJobInfo kInfo{"MATH WORKSHEET - WHOLE NUMBER ADDITION", " 417", "2 and 1 digits",
                         nullptr};

// A sheet as the printer sends it: both pitches, line ends, form feeds, and every byte
// value once, so that a queue that filters or retypes anything shows it.
std::string sheetBytes() {
  std::string bytes = "\x1bM  MATH WORKSHEET - WHOLE NUMBER ADDITION\r\n\r\n  1)  12\r\n\f";
  for (int code = 0; code < 256; ++code) bytes.push_back(static_cast<char>(code));
  bytes += "\r\n\f\x1bP  ANSWER KEY\r\n\f";
  return bytes;
}

// A one-page PDF written by hand, with its cross-reference table worked out.
std::string tinyPdf() {
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[21];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// Records what the port hands to its renderer and keeper.
struct Collaborators {
  std::vector<std::string> rendered;
  std::vector<std::string> kept;
  std::vector<PrintJobInfo> keptInfo;

  SheetRenderer renderer() {
    return [this](std::string_view bytes, const PrintJobInfo&) {
      rendered.emplace_back(bytes);
      return tinyPdf();
    };
  }
  SheetKeeper keeper() {
    return [this](std::string_view bytes, const PrintJobInfo& info) {
      kept.emplace_back(bytes);
      keptInfo.push_back(info);
      return std::string("/home/teacher/sheet-417.pdf");
    };
  }
};

void printSheet(PrinterPort& port, const std::string& bytes) {
  port.beginJob(kInfo);
  // The printer writes line by line; the queue must see one job all the same.
  for (std::size_t at = 0; at < bytes.size(); at += 7) port.write(bytes.substr(at, 7));
  port.endJob();
}

// The message and place of the FatalError that printing a sheet ends with.
std::pair<std::string, std::string> failureOf(PrinterPort& port, const std::string& bytes) {
  try {
    printSheet(port, bytes);
  } catch (const FatalError& error) {
    return {error.what(), error.where()};
  }
  return {"(no failure)", ""};
}

QueueTarget target(const char* destination) {
  return testing::queueTargetOf(destination);
}

TEST(PrintQueue, RawSheetLandsByteForByte) {
  PrivateScheduler scheduler;
  Collaborators with;
  PrintQueuePort port(target("lp-raw:capture"), with.renderer(), with.keeper(), kNoStop);
  printSheet(port, sheetBytes());

  const auto jobs = scheduler.settledJobs("capture");
  ASSERT_EQ(jobs.size(), 1u) << scheduler.errorLog();
  EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED) << scheduler.errorLog();
  EXPECT_EQ(jobs[0].title, "MATH WORKSHEET - WHOLE NUMBER ADDITION - sheet 417");
  EXPECT_EQ(jobs[0].format, "application/vnd.cups-raw");
  EXPECT_EQ(scheduler.landed("capture.prn"), sheetBytes());
  EXPECT_TRUE(with.rendered.empty());
  EXPECT_TRUE(with.kept.empty());
}

TEST(PrintQueue, PdfSheetLandsOnTheNamedAndTheDefaultQueue) {
  for (const char* destination : {"lp:paper", "lp"}) {
    SCOPED_TRACE(destination);
    PrivateScheduler scheduler;
    Collaborators with;
    PrintQueuePort port(target(destination), with.renderer(), with.keeper(), kNoStop);
    printSheet(port, sheetBytes());

    const auto jobs = scheduler.settledJobs("paper");
    ASSERT_EQ(jobs.size(), 1u) << scheduler.errorLog();
    EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED) << scheduler.errorLog();
    EXPECT_EQ(jobs[0].format, "application/pdf");
    EXPECT_EQ(scheduler.landed("paper.pdf"), tinyPdf());
    EXPECT_EQ(with.rendered, std::vector<std::string>{sheetBytes()});
    EXPECT_TRUE(with.kept.empty());
  }
}

TEST(PrintQueue, EveryRefusalNamesItsCauseAndKeepsTheWholeSheetOnce) {
  struct Case {
    const char* destination;
    std::string cause;
    bool reasonFollows = false;  // the scheduler's own words, in the user's language
  };
  const Case cases[] = {
      {"lp:nowhere", "No print queue named nowhere"},
      {"lp-raw:nowhere", "No print queue named nowhere"},
      {"lp-raw:closed", "Print queue closed is not accepting jobs"},
      {"lp:closed", "Print queue closed is not accepting jobs"},
      // The capture queue takes raw bytes only, so the scheduler refuses a PDF.
      {"lp:capture", "Print queue capture did not take the sheet: ", true},
  };
  const std::string kept = "; sheet kept as /home/teacher/sheet-417.pdf";
  PrivateScheduler scheduler;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    Collaborators with;
    PrintQueuePort port(target(c.destination), with.renderer(), with.keeper(), kNoStop);
    const auto [message, where] = failureOf(port, sheetBytes());
    if (c.reasonFollows) {
      EXPECT_TRUE(message.starts_with(c.cause) && message.ends_with(kept)) << message;
      EXPECT_GT(message.size(), c.cause.size() + kept.size()) << message;
      EXPECT_EQ(message.find(".;"), std::string::npos) << message;
    } else {
      EXPECT_EQ(message, c.cause + kept);
    }
    EXPECT_EQ(where, std::string("printing to ") + c.destination);
    ASSERT_EQ(with.kept, std::vector<std::string>{sheetBytes()});
    EXPECT_EQ(with.keptInfo[0].sheetNumber, kInfo.sheetNumber);
  }
  // A refused job is cancelled, never left to print later.
  for (const char* queue : {"capture", "closed"}) {
    for (const QueuedJob& job : scheduler.settledJobs(queue)) {
      EXPECT_EQ(job.state, IPP_JSTATE_CANCELED) << queue << " " << job.title;
    }
  }
  EXPECT_EQ(scheduler.landed("capture.prn"), "");
  EXPECT_EQ(scheduler.landed("closed.prn"), "");

  scheduler.removeQueue("paper");
  Collaborators with;
  PrintQueuePort port(target("lp"), with.renderer(), with.keeper(), kNoStop);
  EXPECT_EQ(failureOf(port, sheetBytes()).first, "No default print queue" + kept);
  EXPECT_EQ(with.kept.size(), 1u);
}

TEST(PrintQueue, NoSchedulerIsToldApartFromAMissingQueue) {
  // A socket path where nobody listens, so no scheduler of the machine's own answers.
  useScheduler("/tmp/tabulon-no-scheduler-" + std::to_string(::getpid()) + ".sock");
  for (const char* destination : {"lp", "lp:paper", "lp-raw:capture"}) {
    SCOPED_TRACE(destination);
    Collaborators with;
    PrintQueuePort port(target(destination), with.renderer(), with.keeper(), kNoStop);
    const auto started = std::chrono::steady_clock::now();
    const auto [message, where] = failureOf(port, sheetBytes());
    EXPECT_EQ(message, "Cannot reach the print service; sheet kept as /home/teacher/sheet-417.pdf");
    EXPECT_EQ(with.kept, std::vector<std::string>{sheetBytes()});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  }
}

TEST(PrintQueue, SchedulerGoneBetweenTwoSheetsKeepsTheSecond) {
  PrivateScheduler scheduler;
  Collaborators with;
  PrintQueuePort port(target("lp-raw:capture"), with.renderer(), with.keeper(), kNoStop);
  const std::string first = sheetBytes();
  printSheet(port, first);
  ASSERT_EQ(scheduler.settledJobs("capture").size(), 1u) << scheduler.errorLog();
  ASSERT_EQ(scheduler.landed("capture.prn"), first);

  scheduler.stop();
  const std::string second = "\x1bP  SECOND SHEET\r\n\f";
  const auto [message, where] = failureOf(port, second);
  EXPECT_EQ(message, "Cannot reach the print service; sheet kept as /home/teacher/sheet-417.pdf");
  EXPECT_EQ(with.kept, std::vector<std::string>{second});
  EXPECT_EQ(scheduler.landed("capture.prn"), first);
}

// A class set to a queue: each worksheet goes as it is made; its key goes with it, in a job
// of its own after it, or with every other key in one job after the last worksheet. Printed
// on both sides, every job asks for it.
TEST(PrintQueue, AClassSetQueuesItsKeysInTheOrderAsked) {
  struct Case {
    KeyOrder keys;
    bool duplex;
    std::vector<std::string> titles;
  };
  const std::string ws = "MATH WORKSHEET - WHOLE NUMBER ADDITION - sheet ";
  const Case cases[] = {
      {KeyOrder::Together, true, {ws + "1", ws + "2"}},
      {KeyOrder::Apart, false, {ws + "1", ws + "1 - answer key", ws + "2", ws + "2 - answer key"}},
      {KeyOrder::Last, true, {ws + "1", ws + "2", "ANSWER KEYS - sheets 1, 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.keys));
    PrivateScheduler scheduler;
    Collaborators with;
    std::vector<std::string> halves;
    PrintQueuePort port(target("lp:paper"), with.renderer(), with.keeper(), kNoStop);
    port.arrange({c.keys, c.duplex, PageStyle::Printer, false},
                 [&halves](const std::vector<QueuedSheet>& sheets, SheetHalf half) {
                   std::string which;
                   for (const QueuedSheet& sheet : sheets) {
                     which += (which.empty() ? "" : "+") + sheet.info.sheetNumber.substr(1) +
                              (half == SheetHalf::Worksheet ? "w"
                               : half == SheetHalf::Key     ? "k"
                                                            : "wk");
                     // The key starts after the worksheet's form feed.
                     EXPECT_EQ(sheet.keyAt, sheet.bytes.find("KEY"));
                   }
                   halves.push_back(which);
                   return tinyPdf();
                 });
    for (const char* number : {" 1", " 2"}) {
      port.beginJob({kInfo.title, number, kInfo.settings, nullptr});
      port.write("WORKSHEET\r\n\f");
      port.beginKey();
      port.write("KEY\r\n\f");
      port.endJob();
    }
    port.finish();
    const auto jobs = scheduler.settledJobs("paper");
    std::vector<std::string> titles;
    for (const auto& job : jobs) {
      titles.push_back(job.title);
      EXPECT_EQ(job.sides == "two-sided-long-edge", c.duplex) << job.title << ": " << job.sides;
    }
    EXPECT_EQ(titles, c.titles) << scheduler.errorLog();
    const std::vector<std::string> together{"1wk", "2wk"}, apart{"1w", "1k", "2w", "2k"},
        last{"1w", "2w", "1k+2k"};
    EXPECT_EQ(halves, c.keys == KeyOrder::Together ? together
                      : c.keys == KeyOrder::Apart  ? apart
                                                   : last);
    EXPECT_TRUE(with.rendered.empty());
  }
}

}  // namespace
}  // namespace tabulon
