#include "app/printer_setup.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "devices/errors.hpp"
#include "error_of.hpp"
#include "scratch_folder.hpp"

namespace tabulon {
namespace {

namespace fs = std::filesystem;

// Each test in a fresh folder of its own, as the current folder.
class PrinterSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = fs::current_path();
    fs::current_path(folder_.path());
  }
  void TearDown() override { fs::current_path(before_); }
  fs::path before_;
  testing::ScratchFolder folder_;
};

Destination destination(const char* text) {
  return parseDestination(text).value();
}

TEST_F(PrinterSetupTest, ADestinationThatCannotTakeASheetIsFoundAtStart) {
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
      {"pdf:newdir/", nullptr},  // named when the first sheet is saved, with the sheet kept
      {"pdf", nullptr},
      {"lp:office", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> problem = destinationProblem(destination(c.destination));
    if (c.problem == nullptr) {
      EXPECT_FALSE(problem) << c.destination << ": " << *problem;
    } else {
      EXPECT_EQ(problem.value_or("(taken)"), c.problem);
    }
  }
}

TEST_F(PrinterSetupTest, AFolderNamedWithASlashThatIsMissingIsNoSuchFolder) {
  for (const char* text : {"pdf:newdir/", "pdf:newdir/x.pdf"}) {
    SCOPED_TRACE(text);
    PrinterSetup printer = makePrinter(destination(text), PaperSize::Letter, PortWaiting{});
    printer.port->beginJob({"MATH WORKSHEET", "417", "", nullptr});
    printer.port->write("1 + 2 =\r\n\f");
    if (const auto e =
            testing::errorOf<FatalError>([&] { printer.port->endJob(); },
                                         "the sheet was saved in a folder that does not exist")) {
      EXPECT_NE(std::string(e->what()).find("(no such folder)"), std::string::npos) << e->what();
    }
    EXPECT_FALSE(fs::exists("newdir"));
  }
}

}  // namespace
}  // namespace tabulon
