// The classroom PDF read back as a reader sees it: every operand and answer in order, problem
// by problem, as real characters; every word inside the margins; the same bytes each time.
#include "paper/classroom_pdf.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "classroom_samples.hpp"
#include "pdf_tools.hpp"

namespace tabulon {
namespace {

using testing::classroomSample;
using testing::classroomSampleNames;

std::string pdfOf(const SheetContent& content, const ClassroomOptions& options) {
  return renderClassroomPdf(layOutClassroom(content, options),
                            {.paper = options.paper, .title = content.title + " - sheet 417"});
}

std::string signed_(const std::string& number) {
  return !number.empty() && number[0] == '-' ? "\u2212" + number.substr(1) : number;
}

std::string operatorWord(ProblemOperator op) {
  static const char* const kWords[] = {"+", "\u2212", "\u00D7", "\u00F7"};
  return kWords[static_cast<int>(op)];
}

// What a reader copies from each problem, and from its line in the key.
std::vector<std::string> problemWords(const ProblemContent& p, std::size_t index) {
  std::vector<std::string> words{std::to_string(index + 1) + "."};
  switch (p.layout) {
    case ProblemLayout::Stacked:
      words.insert(words.end(),
                   {signed_(p.first.text), operatorWord(p.op), signed_(p.second.text)});
      break;
    case ProblemLayout::LongDivision:
      words.insert(words.end(), {signed_(p.second.text), signed_(p.first.text)});
      break;
    case ProblemLayout::Fraction:
      words.insert(words.end(), {signed_(p.first.text), p.first.denominator, operatorWord(p.op),
                                 signed_(p.second.text), p.second.denominator, "="});
      break;
  }
  return words;
}

std::vector<std::string> answerWords(const ProblemContent& p, std::size_t index) {
  std::vector<std::string> words{std::to_string(index + 1) + ".", signed_(p.answer.text)};
  if (p.layout == ProblemLayout::Fraction) words.push_back(p.answer.denominator);
  if (!p.remainder.empty()) words.insert(words.end(), {"R", p.remainder});
  return words;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// pdftotext in content order, the order a screen reader and a copy take.
std::vector<std::string> rawWords(const std::string& pdf) {
  testing::ScratchFolder scratch;
  const auto file = scratch.path() / "in.pdf";
  std::ofstream(file, std::ios::binary) << pdf;
  const std::string out = (scratch.path() / "out.txt").string();
  if (std::system(("pdftotext -raw '" + file.string() + "' '" + out + "'").c_str()) != 0) return {};
  return wordsOf(testing::readFile(out));
}

// Each expected group must follow its problem number directly, and the numbers come in order.
void expectGroupsInOrder(const std::vector<std::string>& words,
                         const std::vector<std::vector<std::string>>& groups) {
  auto at = words.begin();
  for (const auto& group : groups) {
    at = std::find(at, words.end(), group.front());
    ASSERT_NE(at, words.end()) << "no " << group.front();
    ASSERT_LE(group.size(), static_cast<std::size_t>(words.end() - at));
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(group.size())), group);
    at += static_cast<long>(group.size());
  }
}

TEST(ClassroomPdf, ReadsBackEveryOperandAndAnswerProblemByProblem) {
  if (!testing::popplerInstalled()) GTEST_SKIP() << "poppler's tools are not installed";
  for (const std::string& sample : classroomSampleNames()) {
    for (const ClassroomOptions options :
         {ClassroomOptions{}, ClassroomOptions{PaperSize::A4, true}}) {
      SCOPED_TRACE(sample + (options.large ? " large" : ""));
      const SheetContent content = classroomSample(sample, 30);
      const ClassroomBook book = layOutClassroom(content, options);
      const std::string pdf = renderClassroomPdf(book, {.paper = options.paper});
      std::vector<std::vector<std::string>> problems, answers;
      for (std::size_t k = 0; k < content.problems.size(); ++k) {
        problems.push_back(problemWords(content.problems[k], k));
        answers.push_back(answerWords(content.problems[k], k));
      }
      const std::vector<std::string> words = rawWords(pdf);
      const auto key = std::find(words.begin(), words.end(), "Answer");
      ASSERT_NE(key, words.end());
      expectGroupsInOrder({words.begin(), key}, problems);
      expectGroupsInOrder({key, words.end()}, answers);
    }
  }
}

TEST(ClassroomPdf, HeadersNameTheSheetAndThePage) {
  if (!testing::popplerInstalled()) GTEST_SKIP() << "poppler's tools are not installed";
  const SheetContent content = classroomSample("whole-multiply", 99);
  const std::vector<std::string> pages = testing::pdfLayoutText(pdfOf(content, {}));
  ASSERT_GE(pages.size(), 3u);
  for (const char* text : {"Springfield Elementary School", "Multiplication of whole numbers",
                           "Name", "Date", "Sheet 417"}) {
    EXPECT_NE(pages[0].find(text), std::string::npos) << text;
  }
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
      const auto pages = testing::pdfWords(pdfOf(classroomSample(sample, 99), options));
      ASSERT_FALSE(pages.empty());
      for (const auto& page : pages) {
        ASSERT_FALSE(page.words.empty());
        for (const auto& word : page.words) {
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
  const SheetContent content = classroomSample("fraction-divide", 30);
  const std::string pdf = pdfOf(content, {});
  EXPECT_EQ(pdfOf(content, {}), pdf);
  EXPECT_EQ(pdf.find("CreationDate"), std::string::npos);
  EXPECT_EQ(pdf.find("/ID"), std::string::npos);
  SheetContent other = content;
  other.problems[3].second.denominator = "9";
  EXPECT_NE(pdfOf(other, {}), pdf);
}

// TABULON_CLASSROOM_SAMPLES=folder writes every layout at both papers and sizes there, to
// look at or to make pictures from.
TEST(ClassroomPdf, WritesSamplesWhenAskedTo) {
  const char* folder = std::getenv("TABULON_CLASSROOM_SAMPLES");
  if (folder == nullptr || *folder == '\0') GTEST_SKIP() << "TABULON_CLASSROOM_SAMPLES is not set";
  std::filesystem::create_directories(folder);
  for (const std::string& sample : classroomSampleNames()) {
    for (const ClassroomOptions options :
         {ClassroomOptions{}, ClassroomOptions{PaperSize::Letter, true},
          ClassroomOptions{PaperSize::A4, false}, ClassroomOptions{PaperSize::A4, true}}) {
      const std::string name = sample + (options.paper == PaperSize::A4 ? "-a4" : "-letter") +
                               (options.large ? "-large" : "") + ".pdf";
      std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
          << pdfOf(classroomSample(sample, sample.find("fraction") == 0 ? 30 : 40), options);
    }
    // The longest sheet, for its key.
    std::ofstream(std::filesystem::path(folder) / (sample + "-letter-99.pdf"), std::ios::binary)
        << pdfOf(classroomSample(sample, 99), {});
  }
}

}  // namespace
}  // namespace tabulon
