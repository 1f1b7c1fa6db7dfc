/*
 * Tests that a printer destination is checked before any sheet is made, and what becomes of a
 * sheet that cannot be delivered. The fixture makes a scratch folder current for each test, so
 * relative destinations such as "raw:out.prn" resolve inside it and anything written there can be
 * inspected. The first two tests parse destination texts and compare destinationProblem's refusal
 * text. The last two build a port with makePrinter and drive it through beginJob, write and
 * endJob, or through runBatch.
 */
#include "app/printer_setup.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "devices/errors.hpp"
#include "error_of.hpp"
#include "harness.hpp"
#include "scratch_folder.hpp"
#include "shell/batch.hpp"
#include "test_doubles.hpp"

namespace tabulon {
namespace {

namespace fs = std::filesystem;

// Each test in a fresh folder of its own, as the current folder.
class PrinterSetupTest : public ::testing::Test {
 protected:
  // The previous folder is recorded before switching, so that TearDown can return to it and later
  // tests start where they did.
  void SetUp() override {
    before_ = fs::current_path();
    fs::current_path(folder_.path());
  }
  void TearDown() override { fs::current_path(before_); }
  fs::path before_;
  testing::ScratchFolder folder_;
};

// A text that does not parse makes value() throw, so the test errors out instead of running with
// no destination.
Destination destination(const char* text) {
  return parseDestination(text).value();
}

TEST_F(PrinterSetupTest, ADestinationThatCannotTakeASheetIsFoundAtStart) {
  // The test needs a real folder and a plain file; week.pdf used as a folder in a path must be
  // refused as "No such folder".
  fs::create_directory("sheets");
  std::ofstream("week.pdf") << "%PDF";
  struct Case {
    const char* destination;
    const char* problem;  // nothing: the destination is taken
  };
  const Case cases[] = {
      {"raw:/nonexistent-tabulon/out.prn", "No such folder"},
      {"raw:week.pdf/out.prn", "No such folder"},
      {"raw:out.prn", nullptr},
      {"raw:sheets/out.prn", nullptr},
      {"raw:/dev/null", nullptr},  // a device not ready is found when a sheet is sent
      {"pdf:/dev/null", "Not a file or folder a PDF can be written to"},
      {"pdf:week.pdf", nullptr},
      {"pdf:new.pdf", nullptr},
      {"pdf:sheets", nullptr},
      {"pdf:newdir/", "No such folder"},
      {"pdf:sheets/", nullptr},
      {"pdf", nullptr},
      {"lp:office", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> problem = destinationProblem(destination(c.destination));
    // The streamed *problem is evaluated only when the expectation fails, which is exactly when
    // problem holds a value.
    if (c.problem == nullptr) {
      EXPECT_FALSE(problem) << c.destination << ": " << *problem;
    } else {
      // "(taken)" gives a readable mismatch when a destination that should be refused is accepted.
      EXPECT_EQ(problem.value_or("(taken)"), c.problem);
    }
  }
}

TEST_F(PrinterSetupTest, AKeysFileThatCouldNotBeNamedIsFoundAtStart) {
  // 251 characters plus ".pdf" make 255. With separate keys, a 247-character stem is refused and a
  // 246-character stem is taken, so the keys' file name needs more room than the worksheet's.
  const std::string longest(251, 'c');  // with ".pdf", the longest name a folder takes
  const std::string tooLongForKeys(247, 'c');
  struct Case {
    std::string destination;
    KeyOrder keys;
    bool refused;
  };
  const Case cases[] = {
      {"pdf:" + tooLongForKeys + ".pdf", KeyOrder::Apart, true},
      {"pdf:" + std::string(246, 'c') + ".pdf", KeyOrder::Apart, false},
      {"pdf:" + longest + ".pdf", KeyOrder::Last, false},
      {"pdf:" + longest + ".pdf", KeyOrder::Together, false},
      {"pdf", KeyOrder::Apart, false},
  };
  for (const Case& c : cases) {
    SheetArrangement arrangement;
    arrangement.keys = c.keys;
    const auto problem = destinationProblem(destination(c.destination.c_str()), arrangement);
    EXPECT_EQ(problem.has_value(), c.refused) << c.destination.size();
    EXPECT_EQ(problem.value_or(""),
              c.refused ? "File name too long for the answer keys' file beside it" : "");
  }
  // Checking a destination must not create any file.
  EXPECT_TRUE(fs::is_empty("."));
}

TEST_F(PrinterSetupTest, AFileInAMissingFolderIsNoSuchFolderWhenSaved) {
  for (const char* text : {"pdf:newdir/x.pdf"}) {
    SCOPED_TRACE(text);
    PrinterSetup printer = makePrinter(destination(text), PaperSize::Letter, PortWaiting{});
    printer.port->beginJob({"MATH WORKSHEET", "417", "", nullptr});
    printer.port->write("1 + 2 =\r\n\f");
    // The missing folder is reported only when the job ends and the sheet is saved, not at
    // beginJob or write.
    if (const auto e =
            testing::errorOf<FatalError>([&] { printer.port->endJob(); },
                                         "the sheet was saved in a folder that does not exist")) {
      EXPECT_NE(std::string(e->what()).find("(no such folder)"), std::string::npos) << e->what();
    }
    // The missing folder is not created on the way.
    EXPECT_FALSE(fs::exists("newdir"));
  }
}

// With the print service out of reach, the sheet is kept in the style chosen for it.
TEST_F(PrinterSetupTest, ASheetAQueueDidNotTakeIsKeptInTheChosenStyle) {
  const char* const before = std::getenv("CUPS_SERVER");
  // The value is copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = before != nullptr ? before : "";
  ::setenv("CUPS_SERVER", (folder_.path() / "no-scheduler.sock").c_str(), 1);
  for (const PageStyle style : {PageStyle::Printer, PageStyle::Classroom}) {
    SheetArrangement arrangement;
    arrangement.style = style;
    PrinterSetup printer =
        makePrinter(destination("lp:office"), PaperSize::Letter, PortWaiting{}, arrangement);
    BatchRequest request;
    request.seed = 5;
    FixedSiteFile site(testing::kSampleSite);
    const std::string failure =
        testing::failureOf([&] { runBatch(request, site, *printer.port, [](auto&, int) {}); });
    const std::size_t at = failure.find("sheet kept as ");
    ASSERT_NE(at, std::string::npos) << failure;
    // 14 is the length of "sheet kept as ", so the rest of the message is the kept file's path.
    const std::string kept = failure.substr(at + 14);
    std::ifstream in(kept, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only the classroom style's PDF is expected to contain "classroom style".
    EXPECT_EQ(pdf.find("classroom style") != std::string::npos, style == PageStyle::Classroom)
        << kept;
    fs::remove(kept);
  }
  // The variable is restored, or removed if it was unset before, so later tests see the
  // environment they started with.
  if (before != nullptr) {
    ::setenv("CUPS_SERVER", saved.c_str(), 1);
  } else {
    ::unsetenv("CUPS_SERVER");
  }
}

}  // namespace
}  // namespace tabulon
