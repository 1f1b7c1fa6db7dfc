#include "paper/pdf_port.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "error_of.hpp"
#include "paper/kept_sheet.hpp"
#include "paper_text.hpp"
#include "pdf_tools.hpp"

namespace tabulon {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::readFile;
using testing::ScratchFolder;
using Names = std::vector<std::string>;

struct Job {
  PrintJobInfo info;
  std::string bytes;
};

Job additionSheet(const char* number, const char* count = "12") {
  return {{"MATH WORKSHEET - WHOLE NUMBER ADDITION", number,
           std::string("2 and 1 digits, ") + count + " problems", nullptr},
          testing::sheetBytes('w', std::string("121") + count + "\r ")};
}

void print(PrinterPort& port, const Job& job) {
  port.beginJob(job.info);
  // In pieces, as the printer sends them.
  for (std::size_t at = 0; at < job.bytes.size(); at += 100) {
    port.write(std::string_view(job.bytes).substr(at, 100));
  }
  port.endJob();
}

// The sheet's own PDF, as any destination makes it.
std::string sheetPdf(const Job& job, const PdfOptions& base = {}) {
  return renderPdf(job.bytes, sheetPdfOptions(base, job.info));
}

// Runs the test in a folder of its own, as the current folder, with its own temporary
// folder; both are put back afterwards.
class InScratchFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::popplerInstalled()) GTEST_SKIP() << "poppler-utils is not installed";
    before_ = fs::current_path();
    const char* tmp = std::getenv("TMPDIR");
    if (tmp != nullptr) savedTmp_ = tmp;
    fs::current_path(here_.path());
    ::setenv("TMPDIR", temporary_.path().c_str(), 1);
  }
  void TearDown() override {
    if (before_.empty()) return;
    fs::current_path(before_);
    if (savedTmp_) {
      ::setenv("TMPDIR", savedTmp_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

  ScratchFolder here_;
  ScratchFolder temporary_;
  fs::path before_;
  std::optional<std::string> savedTmp_;
};

using PdfFolderPortTest = InScratchFolders;

TEST_F(PdfFolderPortTest, OneFilePerSheetNamedAfterItsNumber) {
  std::ofstream("sheet-417.pdf") << "a file from before";
  PdfFolderPort port(".", {.keywords = "seed 1"});
  const Job first = additionSheet(" 417");
  const Job second = additionSheet(" 417", "3");
  print(port, first);
  port.setKeywords("seed 2");
  print(port, second);
  // A job that prints nothing makes no file.
  port.beginJob({"MATH WORKSHEET", " 9", "", nullptr});
  port.write("\x1bP\r\n\f\r\n");
  port.endJob();

  EXPECT_EQ(readFile("sheet-417.pdf"), "a file from before");
  EXPECT_EQ(readFile("sheet-417-2.pdf"), sheetPdf(first, {.keywords = "seed 1"}));
  EXPECT_EQ(readFile("sheet-417-3.pdf"), sheetPdf(second, {.keywords = "seed 2"}));
  EXPECT_EQ(here_.names(), (Names{"sheet-417-2.pdf", "sheet-417-3.pdf", "sheet-417.pdf"}));
  ASSERT_EQ(port.saved().size(), 2u);
  EXPECT_EQ(savedSheetLine(port.saved()[0]), "sheet 417: sheet-417-2.pdf");
  EXPECT_EQ(savedSheetLine(port.saved()[1]), "sheet 417: sheet-417-3.pdf");

  auto info = testing::pdfInfo(readFile("sheet-417-3.pdf"));
  EXPECT_EQ(info["Title"], "MATH WORKSHEET - WHOLE NUMBER ADDITION - SHEET # 417");
  EXPECT_EQ(info["Subject"], "2 and 1 digits, 3 problems");
  EXPECT_EQ(info["Keywords"], "seed 2");
}

TEST_F(PdfFolderPortTest, BytesOutsideAJobAreASheetOfTheirOwn) {
  fs::create_directory("out");
  PdfFolderPort port("out");
  port.write("HELLO\r\n");
  print(port, additionSheet("12"));
  EXPECT_EQ(fs::directory_entry("out/sheet.pdf").exists(), true);
  ASSERT_EQ(port.saved().size(), 2u);
  EXPECT_EQ(savedSheetLine(port.saved()[0]), "sheet: out/sheet.pdf");
  EXPECT_EQ(savedSheetLine(port.saved()[1]), "sheet 12: out/sheet-12.pdf");
}

TEST_F(PdfFolderPortTest, ASheetThatCannotBeSavedIsKept) {
  std::ofstream("plain-file") << "";
  const Job job = additionSheet(" 417");
  {
    PdfFolderPort port("plain-file/out");
    if (const auto e = testing::errorOf<FatalError>([&] { print(port, job); },
                                                    "a folder under a file cannot be written")) {
      const std::string kept = (here_.path() / "sheet-417.pdf").string();
      EXPECT_EQ(std::string(e->what()),
                "Cannot save plain-file/out/sheet-417.pdf (no such folder)"
                "; the sheet was kept as " +
                    kept);
      EXPECT_EQ(e->where(), "printing sheet 417");
      EXPECT_EQ(readFile(kept), sheetPdf(job));
    }
    EXPECT_TRUE(port.saved().empty());
  }
  {
    // The current folder is gone as well: the temporary folder takes the sheet.
    const ScratchFolder gone;
    fs::current_path(gone.path());
    fs::remove(gone.path());
    PdfFolderPort port(here_.path() / "plain-file");
    if (const auto e =
            testing::errorOf<FatalError>([&] { print(port, job); }, "a file is not a folder")) {
      const std::string kept = (temporary_.path() / "sheet-417.pdf").string();
      EXPECT_TRUE(
          std::string(e->what()).ends_with("(no such folder); the sheet was kept as " + kept))
          << e->what();
      EXPECT_EQ(readFile(kept), sheetPdf(job));
    }
  }
}

TEST_F(PdfFolderPortTest, WhenNoFolderTakesTheSheetTheErrorSaysSo) {
  PdfFolderPort port(".");
  if (const auto e = testing::errorOf<FatalError>(
          [&] {
            FileSizeLimit limit(1000);
            print(port, additionSheet(" 417"));
          },
          "the disk is full")) {
    EXPECT_EQ(std::string(e->what()),
              "Cannot save sheet-417.pdf (disk full); the sheet could not be kept anywhere either");
  }
  EXPECT_EQ(here_.names(), Names{});
  EXPECT_EQ(temporary_.names(), Names{});
}

using PdfFilePortTest = InScratchFolders;

TEST_F(PdfFilePortTest, EverySheetOfTheRunInOneFile) {
  std::ofstream("class.pdf") << "a file from before";
  PdfFilePort port("class.pdf", {.keywords = "seed 1"});
  const Job sheets[] = {additionSheet(" 417"), additionSheet(" 88", "3"),
                        additionSheet(" 5", "15")};
  std::size_t pages = 0;
  for (const auto& sheet : sheets) {
    print(port, sheet);
    pages += layOutPages(sheet.bytes, 66).size();
    port.setKeywords("seed 2");
  }
  port.finish();
  EXPECT_EQ(testing::pdfInfo(readFile("class-2.pdf"))["Pages"], std::to_string(pages));
  EXPECT_EQ(readFile("class.pdf"), "a file from before");
  EXPECT_EQ(here_.names(), (Names{"class-2.pdf", "class.pdf"}));
  Names lines;
  for (const auto& saved : port.saved()) lines.push_back(savedSheetLine(saved));
  EXPECT_EQ(lines,
            (Names{"sheet 417: class-2.pdf", "sheet 88: class-2.pdf", "sheet 5: class-2.pdf"}));

  // The sheets' pages in order, each as the sheet's own PDF shows it.
  const auto all = testing::pdfLayoutText(readFile("class-2.pdf"));
  std::size_t at = 0;
  for (const auto& sheet : sheets) {
    for (const auto& page : testing::pdfLayoutText(sheetPdf(sheet))) {
      ASSERT_LT(at, all.size());
      EXPECT_EQ(all[at++], page);
    }
  }
  auto info = testing::pdfInfo(readFile("class-2.pdf"));
  EXPECT_EQ(info["Title"], "MATH WORKSHEET - WHOLE NUMBER ADDITION - SHEETS # 417, 88, 5");
  EXPECT_EQ(info["Subject"],
            "2 and 1 digits, 12 problems; 2 and 1 digits, 3 problems; 2 and 1 digits, 15 problems");
  EXPECT_EQ(info["Keywords"], "seed 1; seed 2");
}

std::size_t pagesIn(const fs::path& path) {
  return fs::exists(path) ? std::stoul(testing::pdfInfo(readFile(path))["Pages"]) : 0;
}

// The file is saved after the first sheet and each time its pages double, so a large set
// is not rewritten after every sheet; the sheets since the last save are saved when the
// port goes away, as when a stop unwinds the run.
TEST_F(PdfFilePortTest, SavedAtDoublingCheckpointsAndWhenThePortGoesAway) {
  std::size_t made = 0;
  std::vector<std::size_t> versions;
  {
    // Sheets made in no time at all: only the doubling spaces the saves.
    PdfFilePort port("class.pdf", {}, [] { return 0.0; });
    for (int n = 1; n <= 9; ++n) {
      const Job sheet = additionSheet(std::to_string(n).c_str());
      print(port, sheet);
      made += layOutPages(sheet.bytes, 66).size();
      const std::size_t onDisk = pagesIn("class.pdf");
      if (versions.empty() || versions.back() != onDisk) versions.push_back(onDisk);
      // Never less than half of what was made is on disk.
      EXPECT_GT(2 * onDisk, made) << "after sheet " << n;
    }
    EXPECT_LT(pagesIn("class.pdf"), made);
  }
  EXPECT_EQ(pagesIn("class.pdf"), made);
  const std::size_t perSheet = made / 9;
  EXPECT_EQ(versions,
            (std::vector<std::size_t>{perSheet, 2 * perSheet, 4 * perSheet, 8 * perSheet}));
  EXPECT_EQ(here_.names(), Names{"class.pdf"});
}

// Sheets that come slowly, as at a terminal, are each saved at once.
TEST_F(PdfFilePortTest, SheetsFarApartAreEachSavedAtOnce) {
  double now = 0;
  PdfFilePort port("class.pdf", {}, [&now] { return now += 0.001; });
  std::size_t made = 0;
  for (int n = 1; n <= 4; ++n) {
    const Job sheet = additionSheet(std::to_string(n).c_str());
    now += 1;  // a person choosing the next sheet
    print(port, sheet);
    made += layOutPages(sheet.bytes, 66).size();
    EXPECT_EQ(pagesIn("class.pdf"), made) << "after sheet " << n;
  }
}

// A save that fails at the end keeps every sheet since the last save together, elsewhere.
TEST_F(PdfFilePortTest, TheSheetsSinceTheLastSaveAreKeptWhenTheLastSaveFails) {
  PdfFilePort port("class.pdf", {}, [] { return 0.0; });
  std::vector<Job> sheets;
  for (int n = 1; n <= 7; ++n) sheets.push_back(additionSheet(std::to_string(10 + n).c_str()));
  for (const auto& sheet : sheets) print(port, sheet);
  const std::string before = readFile("class.pdf");
  if (const auto e = testing::errorOf<FatalError>(
          [&] {
            FileSizeLimit limit(before.size() + 200);
            port.finish();
          },
          "the disk is full")) {
    const std::string kept = (here_.path() / "sheet-15.pdf").string();
    EXPECT_EQ(std::string(e->what()),
              "Cannot save class.pdf (disk full); the 3 sheets since the last save (15 to 17) "
              "were kept as " +
                  kept);
    EXPECT_EQ(e->where(), "printing sheet 17");
    auto info = testing::pdfInfo(readFile(kept));
    EXPECT_EQ(info["Title"], "MATH WORKSHEET - WHOLE NUMBER ADDITION - SHEETS # 15, 16, 17");
    EXPECT_EQ(std::stoul(info["Pages"]), 3 * pagesIn("class.pdf") / 4);
  }
  EXPECT_EQ(readFile("class.pdf"), before);
  // Each sheet is named where it is.
  Names lines;
  for (const auto& saved : port.saved()) lines.push_back(savedSheetLine(saved));
  const std::string kept = (here_.path() / "sheet-15.pdf").string();
  EXPECT_EQ(lines, (Names{"sheet 11: class.pdf", "sheet 12: class.pdf", "sheet 13: class.pdf",
                          "sheet 14: class.pdf", "sheet 15: " + kept, "sheet 16: " + kept,
                          "sheet 17: " + kept}));
  // Nothing is left to save when the port goes away.
  port.finish();
  EXPECT_EQ(here_.names(), (Names{"class.pdf", "sheet-15.pdf"}));
}

TEST_F(PdfFilePortTest, AFailedRewriteKeepsTheFileAndTheSheet) {
  PdfFilePort port("class.pdf");
  const Job big = additionSheet(" 417", "12");
  const Job small = additionSheet(" 88", "3");
  print(port, big);
  const std::string before = readFile("class.pdf");
  if (const auto e = testing::errorOf<FatalError>(
          [&] {
            // Room for the small sheet on its own, not for both sheets together.
            FileSizeLimit limit(before.size() + 200);
            print(port, small);
          },
          "the disk is full")) {
    const std::string kept = (here_.path() / "sheet-88.pdf").string();
    EXPECT_EQ(std::string(e->what()),
              "Cannot save class.pdf (disk full); the sheet was kept as " + kept);
    EXPECT_EQ(readFile(kept), sheetPdf(small));
  }
  EXPECT_EQ(readFile("class.pdf"), before);
  EXPECT_EQ(here_.names(), (Names{"class.pdf", "sheet-88.pdf"}));
}

}  // namespace
}  // namespace tabulon
