// The classroom PDF read back as a reader sees it: every operand and answer in order, problem
// by problem, as real characters; every word inside the margins; the same bytes each time.
#include "paper/classroom_pdf.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "classroom_checks.hpp"
#include "classroom_samples.hpp"
#include "pdf_tools.hpp"

namespace tabulon {
namespace {

using testing::classroomSample;
using testing::classroomSampleNames;

// Lays out and renders one sheet with a title built from the sheet's own title, so the header and
// determinism tests see a title where the read-back tests, which call renderClassroomPdf directly,
// pass none.
std::string pdfOf(const SheetContent& content, const ClassroomOptions& options) {
  return renderClassroomPdf(layOutClassroom(content, options),
                            {.paper = options.paper, .title = content.title + " - sheet 417"});
}

TEST(ClassroomPdf, ReadsBackEveryOperandAndAnswerProblemByProblem) {
  // Reading text back needs poppler's command-line tools, so the test is skipped rather than
  // failed where they are absent.
  if (!testing::popplerInstalled()) GTEST_SKIP() << "poppler's tools are not installed";
  for (const std::string& sample : classroomSampleNames()) {
    // Two settings per sample: the defaults and large print on A4, so both paper sizes and both
    // type sizes are read back.
    for (const ClassroomOptions options :
         {ClassroomOptions{}, ClassroomOptions{PaperSize::A4, true}}) {
      SCOPED_TRACE(sample + (options.large ? " large" : ""));
      const SheetContent content = classroomSample(sample, 30);
      testing::expectReadsBackProblemByProblem(
          content, renderClassroomPdf(layOutClassroom(content, options), {.paper = options.paper}));
    }
  }
}

// In each language every operand and answer reads back as its schools write it: "1.234,5",
// "1 234,5" with a no-break space, "1234,5", "Rest 7", and each division in its country's order.
TEST(ClassroomPdf, ReadsBackInEachLanguageAsItsSchoolsWriteNumbers) {
  if (!testing::popplerInstalled()) GTEST_SKIP() << "poppler's tools are not installed";
  for (const Language language : {Language::German, Language::French, Language::Spanish}) {
    for (const std::string& sample : classroomSampleNames()) {
      SCOPED_TRACE(sample + " " + std::string(languageCode(language)));
      const SheetContent content = classroomSample(sample, 30);
      // The language is passed to the checker too, so it expects that language's way of writing
      // numbers rather than the defaults.
      testing::expectReadsBackProblemByProblem(
          content,
          renderClassroomPdf(layOutClassroom(content, {PaperSize::A4, false, language}),
                             {.paper = PaperSize::A4}),
          language);
    }
  }
}

TEST(ClassroomPdf, HeadersNameTheSheetAndThePage) {
  if (!testing::popplerInstalled()) GTEST_SKIP() << "poppler's tools are not installed";
  const SheetContent content = classroomSample("whole-multiply", 99);
  // 99 problems fill at least two worksheet pages plus the answer key, which the size check below
  // relies on.
  const std::vector<std::string> pages = testing::pdfLayoutText(pdfOf(content, {}));
  ASSERT_GE(pages.size(), 3u);
  for (const char* text : {"Springfield Elementary School", "Multiplication of whole numbers",
                           "Name", "Date", "Sheet 417"}) {
    EXPECT_NE(pages[0].find(text), std::string::npos) << text;
  }
  // The last page is the answer key, so the "page N of M" footer counts every page but that one.
  const std::size_t sheets = pages.size() - 1;
  const std::string count = " of " + std::to_string(sheets);
  EXPECT_NE(pages[1].find("page 2" + count), std::string::npos) << pages[1];
  EXPECT_NE(pages[1].find("Sheet 417"), std::string::npos);
  EXPECT_NE(pages.back().find("Answer key"), std::string::npos);
  EXPECT_NE(pages.back().find("Sheet 417"), std::string::npos);
}

TEST(ClassroomPdf, EveryWordIsInsideTheMargins) {
  if (!testing::popplerInstalled()) GTEST_SKIP() << "poppler's tools are not installed";
  for (const char* sample : {"integer-multiply", "whole-divide", "fraction-divide"}) {
    for (const ClassroomOptions options :
         {ClassroomOptions{}, ClassroomOptions{PaperSize::A4, true}}) {
      SCOPED_TRACE(std::string(sample) + (options.large ? " large A4" : " Letter"));
      // pdfWords gives each page's size and every word's box in one set of units.
      const auto pages = testing::pdfWords(pdfOf(classroomSample(sample, 99), options));
      ASSERT_FALSE(pages.empty());
      for (const auto& page : pages) {
        // A page without words would pass the margin checks trivially, so each page must carry
        // text.
        ASSERT_FALSE(page.words.empty());
        for (const auto& word : page.words) {
          // Each box must stay 36 units clear of every page edge, measured in the same units as
          // page.width and page.height.
          EXPECT_GE(word.xMin, 36.0) << word.text;
          EXPECT_GE(word.yMin, 36.0) << word.text;
          EXPECT_LE(word.xMax, page.width - 36.0) << word.text;
          EXPECT_LE(word.yMax, page.height - 36.0) << word.text;
        }
      }
    }
  }
}

TEST(ClassroomPdf, TheSameContentGivesTheSameBytes) {
  // No poppler check here: this test compares only the bytes the renderer returns.
  const SheetContent content = classroomSample("fraction-divide", 30);
  const std::string pdf = pdfOf(content, {});
  EXPECT_EQ(pdfOf(content, {}), pdf);
  // CreationDate and /ID are PDF entries that usually differ from run to run, so their absence is
  // what lets two renders match byte for byte.
  EXPECT_EQ(pdf.find("CreationDate"), std::string::npos);
  EXPECT_EQ(pdf.find("/ID"), std::string::npos);
  SheetContent other = content;
  // Changing one denominator of the fourth problem must change the output, so the equality above
  // is not met by output that ignores the content.
  other.problems[3].second.denominator = "9";
  EXPECT_NE(pdfOf(other, {}), pdf);
}

// TABULON_CLASSROOM_SAMPLES=folder writes every layout at both papers and sizes there, to
// look at or to make pictures from.
TEST(ClassroomPdf, WritesSamplesWhenAskedTo) {
  // Unset or empty means skip, so ordinary runs write no files.
  const char* folder = std::getenv("TABULON_CLASSROOM_SAMPLES");
  if (folder == nullptr || *folder == '\0') GTEST_SKIP() << "TABULON_CLASSROOM_SAMPLES is not set";
  std::filesystem::create_directories(folder);
  for (const std::string& sample : classroomSampleNames()) {
    for (const ClassroomOptions options :
         {ClassroomOptions{}, ClassroomOptions{PaperSize::Letter, true},
          ClassroomOptions{PaperSize::A4, false}, ClassroomOptions{PaperSize::A4, true}}) {
      // For example "whole-add-a4-large.pdf"; the two flags give four distinct names per sample.
      const std::string name = sample + (options.paper == PaperSize::A4 ? "-a4" : "-letter") +
                               (options.large ? "-large" : "") + ".pdf";
      // Names starting with "fraction" get 30 problems and the rest get 40.
      std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
          << pdfOf(classroomSample(sample, sample.find("fraction") == 0 ? 30 : 40), options);
    }
    // The longest sheet, for its key.
    std::ofstream(std::filesystem::path(folder) / (sample + "-letter-99.pdf"), std::ios::binary)
        << pdfOf(classroomSample(sample, 99), {});
    // Each language gets a 24-problem A4 sheet in regular print, named by its language code.
    for (const Language language : {Language::German, Language::French, Language::Spanish}) {
      std::ofstream(std::filesystem::path(folder) /
                        (sample + "-" + std::string(languageCode(language)) + ".pdf"),
                    std::ios::binary)
          << pdfOf(classroomSample(sample, 24), {PaperSize::A4, false, language});
    }
  }
}

}  // namespace
}  // namespace tabulon
