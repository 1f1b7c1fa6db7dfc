// The classroom page model for every layout, paper and size: inside the margins, nothing
// drawn over anything else, problems in order, pages used well, the key compact.
#include "paper/classroom_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "classroom_checks.hpp"
#include "classroom_samples.hpp"

namespace tabulon {
namespace {

using testing::classroomSample;
using testing::classroomSampleNames;
using testing::expectInsideMarginsWithoutOverlaps;
using testing::expectNumberedInOrderAndSpread;
using testing::problemLabels;

struct Case {
  std::string sample;
  int count;
  PaperSize paper;
  bool large;
};

std::string describe(const Case& c) {
  return c.sample + " x" + std::to_string(c.count) +
         (c.paper == PaperSize::A4 ? " A4" : " Letter") + (c.large ? " large" : "");
}

std::vector<Case> everyCase() {
  std::vector<Case> cases;
  for (const std::string& sample : classroomSampleNames()) {
    for (int count : {1, 12, 30, 99}) {
      for (PaperSize paper : {PaperSize::Letter, PaperSize::A4}) {
        for (bool large : {false, true}) cases.push_back({sample, count, paper, large});
      }
    }
  }
  return cases;
}

TEST(ClassroomLayout, EveryPageKeepsItsMarginsAndNothingOverlaps) {
  for (const Case& c : everyCase()) {
    SCOPED_TRACE(describe(c));
    const ClassroomBook book =
        layOutClassroom(classroomSample(c.sample, c.count), {c.paper, c.large});
    expectInsideMarginsWithoutOverlaps(book);
  }
}

TEST(ClassroomLayout, ProblemsAndAnswersAreNumberedInOrderAndPagesAreUsedWell) {
  for (const Case& c : everyCase()) {
    SCOPED_TRACE(describe(c));
    const SheetContent content = classroomSample(c.sample, c.count);
    const ClassroomBook book = layOutClassroom(content, {c.paper, c.large});
    expectNumberedInOrderAndSpread(book, c.count);
    testing::expectEvenRoomThatHoldsTheWork(book, content);
    testing::expectNoColumnLeftEmpty(book);
  }
}

TEST(ClassroomLayout, NumeralsAreLargeAndLargeSheetsHoldFewerProblems) {
  for (const std::string& sample : classroomSampleNames()) {
    SCOPED_TRACE(sample);
    const SheetContent content = classroomSample(sample, 99);
    const ClassroomBook normal = layOutClassroom(content, {});
    const ClassroomBook large = layOutClassroom(content, {.large = true});
    for (const auto* book : {&normal, &large}) {
      for (int p = 0; p < book->worksheetPages; ++p) {
        for (const PlacedText& t : book->pages[static_cast<std::size_t>(p)].texts) {
          if (t.face != Face::Bold && t.text.find_first_of("0123456789") == 0 && t.y > 160) {
            EXPECT_GE(t.size, book == &large ? 24.0 : 16.0) << t.text;
          }
        }
      }
    }
    EXPECT_LT(problemLabels(large, 0, 1).size(), problemLabels(normal, 0, 1).size());
  }
}

TEST(ClassroomLayout, NinetyNineAnswersFitOneKeyPage) {
  for (const std::string& sample : classroomSampleNames()) {
    for (PaperSize paper : {PaperSize::Letter, PaperSize::A4}) {
      SCOPED_TRACE(sample + (paper == PaperSize::A4 ? " A4" : " Letter"));
      const ClassroomBook book = layOutClassroom(classroomSample(sample, 99), {paper, true});
      EXPECT_EQ(book.pages.size(), static_cast<std::size_t>(book.worksheetPages) + 1);
    }
  }
}

// A 4-by-4-digit multiplication needs room for its partial products; an addition does not.
TEST(ClassroomLayout, LongerWorkGetsMoreRoom) {
  const auto perPage = [](const std::string& sample) {
    const ClassroomBook book = layOutClassroom(classroomSample(sample, 99), {});
    return problemLabels(book, 1, 2).size();
  };
  EXPECT_GT(perPage("whole-add"), perPage("whole-multiply"));
}

TEST(ClassroomLayout, ASheetWithoutProblemsStillHasItsHeadersAndKey) {
  SheetContent content = classroomSample("whole-add", 1);
  content.problems.clear();
  const ClassroomBook book = layOutClassroom(content, {});
  ASSERT_EQ(book.worksheetPages, 1);
  ASSERT_EQ(book.pages.size(), 2u);
  EXPECT_TRUE(problemLabels(book, 0, 2).empty());
  EXPECT_EQ(book.pages[1].texts.front().text, "Answer key");
}

TEST(ClassroomLayout, SignsAreTrueMinusSignsApartFromTheOperator) {
  SheetContent content = classroomSample("integer-subtract", 1);
  content.problems[0].first.text = "-9,459";
  content.problems[0].second.text = "-12";
  const ClassroomBook book = layOutClassroom(content, {});
  std::vector<const PlacedText*> minus;
  for (const PlacedText& t : book.pages[0].texts) {
    if (t.text == "\u2212") minus.push_back(&t);
  }
  ASSERT_EQ(minus.size(), 3u);  // the first number's sign, the operator, the second's sign
  EXPECT_EQ(minus[0]->face, Face::Symbol);
  const PlacedText& op = *minus[1];
  const PlacedText& sign = *minus[2];
  EXPECT_EQ(op.y, sign.y);
  EXPECT_GT(sign.x - (op.x + textWidth(op.face, op.size, op.text)), 0.4 * op.size);
}

}  // namespace
}  // namespace tabulon
