#include "paper/pdf_port.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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
      // Listed where it is, as a sheet saved would be.
      EXPECT_EQ(port.saved(), (std::vector<SavedSheet>{{"417", kept}}));
    }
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

// Class sets: sheets played through the real sheet run, so each knows where its key starts.
// Whole-number division prints its worksheet in elite, so a key filed on its own must start
// in the pitch the worksheet left.
struct Played {
  testing::PlayedSheet sheet;
  std::vector<std::string> worksheetPages, keyPages;  // pdftotext of the sheet's own PDF
};

std::vector<Played> playedSet(const char* keys, int count) {
  std::vector<Played> set;
  for (int n = 0; n < count; ++n) {
    Played played{testing::playSheet('w', keys, 100 + n), {}, {}};
    const auto all = testing::pdfLayoutText(renderPdf(played.sheet.bytes, {}));
    const std::size_t split = layOutPages(played.sheet.bytes, 66, played.sheet.keyAt).pagesBefore;
    played.worksheetPages.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(split));
    played.keyPages.assign(all.begin() + static_cast<std::ptrdiff_t>(split), all.end());
    set.push_back(std::move(played));
  }
  return set;
}

void print(PrinterPort& port, const testing::PlayedSheet& sheet) {
  port.beginJob(sheet.info);
  port.write(std::string_view(sheet.bytes).substr(0, sheet.keyAt));
  port.beginKey();
  port.write(std::string_view(sheet.bytes).substr(sheet.keyAt));
  port.endJob();
}

using Pages = std::vector<std::string>;

// Every page drawn in grey at a low resolution, one image after another.
std::string pageImages(const std::string& pdf) {
  ScratchFolder scratch;
  std::ofstream(scratch.path() / "in.pdf", std::ios::binary) << pdf;
  const std::string command = "pdftoppm -r 20 -gray '" + (scratch.path() / "in.pdf").string() +
                              "' '" + (scratch.path() / "page").string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(scratch.path())) {
    if (entry.path().extension() == ".pgm") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::string images;
  for (const auto& file : files) images += readFile(file);
  return images;
}

// The pages a part gives, with the blank page that starts the next part on a fresh sheet.
void addPart(Pages& pages, const Pages& part, bool duplex) {
  pages.insert(pages.end(), part.begin(), part.end());
  if (duplex && part.size() % 2 == 1) pages.emplace_back();
}

// Every page's text, a blank one as "" (pdftotext leaves out a blank page at the end).
Pages blankPagesAsEmpty(Pages pages, const std::string& pdf) {
  pages.resize(std::stoul(testing::pdfInfo(pdf)["Pages"]));
  for (auto& page : pages) {
    if (page.find_first_not_of(" \n\f") == std::string::npos) page.clear();
  }
  return pages;
}

Pages pagesOf(const std::string& pdf) {
  return blankPagesAsEmpty(testing::pdfLayoutText(pdf), pdf);
}

TEST_F(PdfFilePortTest, KeysTogetherLastOrApartOnOneOrBothSides) {
  const std::vector<Played> set = playedSet("42112\r ", 3);
  ASSERT_NE(set[0].sheet.bytes.find("\x1bM"), std::string::npos);
  for (const KeyOrder keys : {KeyOrder::Together, KeyOrder::Last, KeyOrder::Apart}) {
    for (const bool duplex : {false, true}) {
      SCOPED_TRACE(::testing::Message()
                   << "keys " << static_cast<int>(keys) << " duplex " << duplex);
      fs::remove_all("class.pdf");
      fs::remove_all("class-keys.pdf");
      {
        PdfFilePort port("class.pdf");
        port.arrange({keys, duplex, PageStyle::Printer, false});
        for (const Played& played : set) print(port, played.sheet);
        port.finish();
        if (keys == KeyOrder::Apart) {
          EXPECT_EQ(savedSheetLine(port.saved().back()),
                    "sheet " + sheetNumberText(set.back().sheet.info.sheetNumber) +
                        ": class.pdf, keys in class-keys.pdf");
        }
      }
      Pages sheets, keyFile;
      for (const Played& played : set) {
        addPart(sheets, played.worksheetPages, duplex);
        if (keys == KeyOrder::Together) addPart(sheets, played.keyPages, duplex);
      }
      for (const Played& played : set) {
        if (keys != KeyOrder::Together)
          addPart(keys == KeyOrder::Last ? sheets : keyFile, played.keyPages, duplex);
      }
      EXPECT_EQ(pagesOf(readFile("class.pdf")), sheets);
      EXPECT_EQ(fs::exists("class-keys.pdf"), keys == KeyOrder::Apart);
      if (keys == KeyOrder::Apart) {
        EXPECT_EQ(pagesOf(readFile("class-keys.pdf")), keyFile);
      }
      if (keys == KeyOrder::Together && !duplex) {
        // Joined from sheets rendered one by one, the pages look as the set rendered whole.
        std::vector<std::string> bytes;
        for (const Played& played : set) bytes.push_back(played.sheet.bytes);
        EXPECT_EQ(pageImages(readFile("class.pdf")), pageImages(renderSheets(bytes, {})));
        EXPECT_EQ(testing::pdfInfo(readFile("class.pdf"))["Title"],
                  "MATH WORKSHEET - WHOLE NUMBER DIVISION - SHEETS # " +
                      sheetNumberText(set[0].sheet.info.sheetNumber) + ", " +
                      sheetNumberText(set[1].sheet.info.sheetNumber) + ", " +
                      sheetNumberText(set[2].sheet.info.sheetNumber));
      }
    }
  }
}

// A run that stops part-way leaves every sheet made so far with its key; the sheet being
// made when it stopped is not filed.
TEST_F(PdfFilePortTest, AStoppedSetWithItsKeysLastStillHasEveryKey) {
  const std::vector<Played> set = playedSet("12112\r ", 3);
  {
    PdfFilePort port("class.pdf", {}, [] { return 0.0; });
    port.arrange({KeyOrder::Last, false, PageStyle::Printer, false});
    for (const Played& played : set) print(port, played.sheet);
    port.beginJob(set[0].sheet.info);
    port.write(std::string_view(set[0].sheet.bytes).substr(0, 100));
  }
  Pages expected;
  for (const Played& played : set) addPart(expected, played.worksheetPages, false);
  for (const Played& played : set) addPart(expected, played.keyPages, false);
  EXPECT_EQ(pagesOf(readFile("class.pdf")), expected);
}

TEST_F(PdfFolderPortTest, EachSheetWithItsKeyOrTheKeyInAFileBeside) {
  const std::vector<Played> set = playedSet("42112\r ", 1);
  const testing::PlayedSheet& sheet = set[0].sheet;
  const std::string stem = "sheet-" + sheetNumberText(sheet.info.sheetNumber);
  for (const KeyOrder keys : {KeyOrder::Last, KeyOrder::Apart}) {
    PdfFolderPort port(".");
    port.arrange({keys, true, PageStyle::Printer, false});
    print(port, sheet);
    Pages worksheet, key;
    addPart(worksheet, set[0].worksheetPages, true);
    addPart(keys == KeyOrder::Apart ? key : worksheet, set[0].keyPages, true);
    EXPECT_EQ(pagesOf(readFile(stem + ".pdf")), worksheet);
    if (keys == KeyOrder::Apart) {
      EXPECT_EQ(pagesOf(readFile(stem + "-key.pdf")), key);
      EXPECT_EQ(savedSheetLine(port.saved().back()),
                "sheet " + sheetNumberText(sheet.info.sheetNumber) + ": " + stem + ".pdf, key in " +
                    stem + "-key.pdf");
    }
    for (const auto& name : here_.names()) fs::remove(name);
  }
}

// The classroom page comes from the sheet's content: its worksheet pages, then its key.
TEST_F(PdfFolderPortTest, TheClassroomStyleTypesetsTheContent) {
  const testing::PlayedSheet sheet = testing::playSheet('f',
                                                        "4"
                                                        "12\r10\r"
                                                        "12\r ");
  ASSERT_NE(sheet.info.content, nullptr);
  PdfFolderPort port(".", {.keywords = "seed 1"});
  port.arrange({KeyOrder::Together, true, PageStyle::Classroom, false});
  print(port, sheet);
  const std::string pdf = readFile(port.saved().back().path);
  const ClassroomBook book = layOutClassroom(*sheet.info.content, {});
  const auto pages = pagesOf(pdf);
  std::size_t expected = 0;
  for (const int part :
       {book.worksheetPages, static_cast<int>(book.pages.size()) - book.worksheetPages}) {
    expected += static_cast<std::size_t>(part + part % 2);
  }
  EXPECT_EQ(pages.size(), expected);
  EXPECT_NE(pages.front().find("\u00f7"), std::string::npos) << pages.front();
  EXPECT_EQ(testing::pdfInfo(pdf)["Keywords"], "seed 1, classroom style, language en");
}

// A sheet split at its key and filed again in one piece is the file it always was, to the
// byte: the key starts in the pitch and on the line the worksheet left.
TEST_F(PdfFolderPortTest, ASheetSplitAtItsKeyIsFiledAsItAlwaysWas) {
  for (const char* keys : {"42112\r ", "12199\r "}) {
    const testing::PlayedSheet sheet = testing::playSheet('w', keys);
    PdfFolderPort port(".");
    port.arrange({KeyOrder::Last, false, PageStyle::Printer, false});
    print(port, sheet);
    EXPECT_EQ(readFile(port.saved().back().path),
              renderPdf(sheet.bytes, sheetPdfOptions({}, sheet.info)))
        << keys;
    for (const auto& name : here_.names()) fs::remove(name);
  }
}

}  // namespace
}  // namespace tabulon
