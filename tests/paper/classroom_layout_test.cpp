// The classroom page model for every layout, paper and size: inside the margins, nothing
// drawn over anything else, problems in order, pages used well, the key compact.
#include "paper/classroom_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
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

// How far Helvetica's digits reach above their baseline, of their size.
constexpr double kAscentOfDigits = 0.718;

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

bool hasText(const ClassroomPage& page, const std::string& text) {
  return std::any_of(page.texts.begin(), page.texts.end(),
                     [&](const PlacedText& t) { return t.text == text; });
}

// Under the title, what the pupil is to do; under that, the settings as a teacher says them,
// "up to" because the faithful draw may give fewer digits, "exactly" when exact digits were asked.
TEST(ClassroomLayout, TheHeaderSaysWhatToDoAndTheSettingsTruly) {
  struct HeaderCase {
    std::string sample, settings, todo, settingsLine;
    bool exactDigits = false;
  };
  const HeaderCase cases[] = {
      {"whole-divide", "4 and 2 digits, 12 problems", "Write the remainder after R.",
       "Up to 4 digits divided by up to 2 digits, 12 problems"},
      {"integer-subtract", "2 and 1 digits, 12 problems",
       "Take the bottom number from the top one. Mind the signs.",
       "Up to 2 digits minus up to 1 digit, 12 problems"},
      {"decimal-add", "2 decimal places, 3 and 3 digits, 12 problems",
       "Find each sum. Keep the decimal points in a line.",
       "Up to 3 digits plus up to 3 digits before the point, 2 decimal places, 12 problems"},
      {"whole-add", "3 and 3 digits, 12 problems", "Find each sum.",
       "Exactly 3 digits plus exactly 3 digits, 12 problems", true},
      {"fraction-multiply", "denominators below 12, numerators below 10, 12 problems",
       "Write each answer in lowest terms.",
       "Denominators below 12, numerators below 10, 12 problems"},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.sample);
    SheetContent content = classroomSample(c.sample, 12);
    content.settings = c.settings;
    content.exactDigits = c.exactDigits;
    const ClassroomBook book = layOutClassroom(content, {});
    const ClassroomPage& first = book.pages.front();
    EXPECT_TRUE(hasText(first, c.todo));
    EXPECT_TRUE(hasText(first, c.settingsLine));
  }
  // A decimal quotient's places, from the key's own answers.
  SheetContent division = classroomSample("decimal-divide", 3);
  for (ProblemContent& p : division.problems) p.answer.text = "12.3456";
  EXPECT_TRUE(hasText(layOutClassroom(division, {}).pages.front(),
                      "Give each quotient to 4 decimal places."));
}

TEST(ClassroomLayout, EveryWorksheetPageSaysWhichPageOfHowMany) {
  const ClassroomBook book = layOutClassroom(classroomSample("whole-multiply", 99), {});
  ASSERT_GT(book.worksheetPages, 1);
  for (int p = 0; p < book.worksheetPages; ++p) {
    EXPECT_TRUE(
        hasText(book.pages[static_cast<std::size_t>(p)],
                "page " + std::to_string(p + 1) + " of " + std::to_string(book.worksheetPages)));
  }
  // One page needs no count.
  const ClassroomBook one = layOutClassroom(classroomSample("whole-add", 12), {});
  ASSERT_EQ(one.worksheetPages, 1);
  EXPECT_FALSE(hasText(one.pages.front(), "page 1 of 1"));
}

// The key as pupils write: a quotient and its remainder both in plain digits, no remainder
// for an exact quotient, a whole-number fraction as the whole number; the worksheet's
// dividend without separators, other numbers with theirs.
TEST(ClassroomLayout, DivisionsAndTheKeyReadAsPupilsWrite) {
  SheetContent content = classroomSample("whole-divide", 2);
  content.problems[0].first.text = "12,045";
  content.problems[0].second.text = "3";
  content.problems[0].answer.text = "4015";
  content.problems[0].remainder = "0";
  content.problems[1].first.text = "5,540";
  content.problems[1].second.text = "1,885";
  content.problems[1].answer.text = "2";
  content.problems[1].remainder = "1770";
  const ClassroomBook book = layOutClassroom(content, {});
  const ClassroomPage& sheet = book.pages.front();
  EXPECT_TRUE(hasText(sheet, "12045"));
  EXPECT_TRUE(hasText(sheet, "1,885"));
  const ClassroomPage& key = book.pages.back();
  EXPECT_TRUE(hasText(key, "4015"));
  EXPECT_TRUE(hasText(key, "R 1770"));
  EXPECT_FALSE(hasText(key, "R 0"));

  SheetContent fractions = classroomSample("fraction-add", 1);
  fractions.problems[0].answer = {"6", "1"};
  const ClassroomBook fractionBook = layOutClassroom(fractions, {});
  const ClassroomPage& fractionKey = fractionBook.pages.back();
  EXPECT_TRUE(hasText(fractionKey, "6"));
  EXPECT_FALSE(hasText(fractionKey, "1"));
  EXPECT_EQ(fractionKey.lines.size(), 1u);  // the rule under the heading, no fraction bar
}

// × and ÷ stand as tall as the digits' x-height, centred where the digits' middle is; a
// long division's bracket keeps clear of a negative divisor.
TEST(ClassroomLayout, OperatorsMatchTheDigitsAndBracketsKeepClear) {
  for (const std::string sample : {"whole-multiply", "fraction-divide"}) {
    SCOPED_TRACE(sample);
    const ClassroomPage page = layOutClassroom(classroomSample(sample, 1), {}).pages.front();
    const auto op = std::find_if(page.texts.begin(), page.texts.end(), [](const PlacedText& t) {
      return t.text == "\u00D7" || t.text == "\u00F7";
    });
    ASSERT_NE(op, page.texts.end());
    // The text of the operator's own line: the second number, or the "=" between fractions.
    const PlacedText* beside = nullptr;
    for (const PlacedText& t : page.texts) {
      if (&t != &*op && t.size == 18 && t.face == Face::Regular &&
          (beside == nullptr || std::abs(t.y - op->y) < std::abs(beside->y - op->y))) {
        beside = &t;
      }
    }
    ASSERT_NE(beside, nullptr);
    EXPECT_GE(op->size, 1.2 * beside->size);
    // Centred on the digits' x-height: 0.26 of their size over their baseline.
    const Box box = boxOf(*op);
    const double middle = (box.top + box.bottom) / 2;
    const double line = beside->y;
    EXPECT_NEAR(middle, line - 0.26 * 18, 0.05 * 18);
  }

  SheetContent content = classroomSample("integer-multiply", 1);
  content.problems[0].layout = ProblemLayout::LongDivision;
  content.problems[0].op = ProblemOperator::Divide;
  content.problems[0].first.text = "10";
  content.problems[0].second.text = "-5";
  content.problems[0].answer.text = "-2";
  content.problems[0].remainder = "0";
  const ClassroomPage page = layOutClassroom(content, {}).pages.front();
  const auto five = std::find_if(page.texts.begin(), page.texts.end(),
                                 [](const PlacedText& t) { return t.text == "5"; });
  ASSERT_NE(five, page.texts.end());
  const double digitRight = boxOf(*five).right;
  double nearest = 1e9;
  for (const DrawnLine& l : page.lines) {
    const Box b = boxOf(l);
    if (b.left >= digitRight && b.top < five->y && b.bottom > five->y - 0.7 * 18) {
      nearest = std::min(nearest, b.left - digitRight);
    }
  }
  EXPECT_GE(nearest, 0.45 * 18);
}

// Every layout in every language keeps the checks English keeps: the row and the potence are
// as wide as their numbers, their signs and their room to write, and a Spanish number of four
// digits is narrower than its content's text.
TEST(ClassroomLayout, EveryLanguagePassesTheChecks) {
  for (const Language language : {Language::German, Language::French, Language::Spanish}) {
    for (const Case& c : everyCase()) {
      SCOPED_TRACE(describe(c) + " " + std::string(languageCode(language)));
      const SheetContent content = classroomSample(c.sample, c.count);
      const ClassroomBook book = layOutClassroom(content, {c.paper, c.large, language});
      expectInsideMarginsWithoutOverlaps(book);
      expectNumberedInOrderAndSpread(book, c.count);
      testing::expectEvenRoomThatHoldsTheWork(book, content);
      testing::expectNoColumnLeftEmpty(book);
    }
  }
}

// The words, numbers and remainders of each language, on the sheet and in its key.
TEST(ClassroomLayout, EachLanguageWritesItsWordsAndNumbersAsItsSchoolsDo) {
  struct LanguageCase {
    Language language;
    std::vector<std::string> sheet, key;
  };
  const LanguageCase cases[] = {
      {Language::English,
       {"Sheet 417", "page 1 of {n}", "Name", "Date", "Division of decimals", "1,885", "12045",
        "Up to 3 digits divided by up to 2 digits before the point, 1 decimal place, 40 problems"},
       {"Answer key", "R 1770", "3.5"}},
      {Language::German,
       {"Blatt 417", "Seite 1 von {n}", "Name", "Datum", "Division von Dezimalzahlen", "1.885",
        "12045", ":", "=",
        "Bis zu 3 Stellen geteilt durch bis zu 2 Stellen vor dem Komma, 1 Nachkommastelle, 40 "
        "Aufgaben"},
       {"L\u00F6sungen", "Rest 1770", "3,5"}},
      {Language::French,
       {"Fiche 417", "page 1 sur {n}", "Nom", "Date", "Division de nombres d\u00E9cimaux",
        "1\u00A0885", "12045",
        "Jusqu'\u00E0 3 chiffres divis\u00E9 par jusqu'\u00E0 2 chiffres avant la virgule, 1 "
        "chiffre apr\u00E8s la virgule, 40 calculs"},
       {"Corrig\u00E9", "reste 1770", "3,5"}},
      {Language::Spanish,
       {"Ficha 417", "p\u00E1gina 1 de {n}", "Nombre", "Fecha",
        "Divisi\u00F3n de n\u00FAmeros "
        "decimales",
        "1885", "12045",
        "Hasta 3 cifras entre hasta 2 cifras en la parte entera, 1 decimal, 40 operaciones"},
       {"Soluciones", "resto 1770", "3,5"}},
  };
  SheetContent content = classroomSample("whole-divide", 40);
  content.title = "Division of decimals";
  content.settings = "1 decimal places, 3 and 2 digits, 40 problems";
  content.problems[0].first.text = "12,045";
  content.problems[0].second.text = "1,885";
  content.problems[1].answer.text = "2";
  content.problems[1].remainder = "1770";
  content.problems[2].answer.text = "3.5";
  content.problems[2].remainder = "";
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(std::string(languageCode(c.language)));
    const ClassroomBook book = layOutClassroom(content, {PaperSize::A4, false, c.language});
    ASSERT_GT(book.worksheetPages, 1);
    for (std::string text : c.sheet) {
      if (const auto n = text.find("{n}"); n != std::string::npos) {
        text.replace(n, 3, std::to_string(book.worksheetPages));
      }
      EXPECT_TRUE(hasText(book.pages.front(), text)) << text;
    }
    for (const std::string& text : c.key) EXPECT_TRUE(hasText(book.pages.back(), text)) << text;
    EXPECT_EQ(book.pages.back().texts.front().text, c.key.front());
  }
}

const PlacedText& textOf(const ClassroomPage& page, const std::string& text) {
  const auto found = std::find_if(page.texts.begin(), page.texts.end(),
                                  [&](const PlacedText& t) { return t.text == text; });
  if (found == page.texts.end()) throw std::runtime_error("no text " + text);
  return *found;
}

// The row: dividend, ":", divisor and "=" on one line in that order, and after "=" a line to
// write the quotient and its remainder on. The potence: the divisor right of the dividend
// behind an upright, a bar under the divisor and, under the bar, a corner as high as a line
// of handwriting for the quotient.
TEST(ClassroomLayout, LongDivisionIsDrawnAsEachCountryWritesIt) {
  SheetContent content = classroomSample("whole-divide", 1);
  content.problems[0].first.text = "4,015";
  content.problems[0].second.text = "12";
  content.problems[0].answer.text = "334";
  content.problems[0].remainder = "7";

  const ClassroomPage row = layOutClassroom(content, {.language = Language::German}).pages.front();
  const PlacedText& dividend = textOf(row, "4015");
  const PlacedText& colon = textOf(row, ":");
  const PlacedText& divisor = textOf(row, "12");
  const PlacedText& equals = textOf(row, "=");
  for (const PlacedText* t : {&colon, &divisor, &equals}) EXPECT_EQ(t->y, dividend.y);
  EXPECT_LT(boxOf(dividend).right, colon.x);
  EXPECT_LT(boxOf(colon).right, divisor.x);
  EXPECT_LT(boxOf(divisor).right, equals.x);
  std::vector<DrawnLine> drawn;
  std::copy_if(row.lines.begin(), row.lines.end(), std::back_inserter(drawn),
               [&](const DrawnLine& l) { return l.y1 > dividend.y - 18; });
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_GT(drawn[0].x1, boxOf(equals).right);
  EXPECT_GE(drawn[0].x2 - drawn[0].x1, textWidth(Face::Regular, 18, "334 Rest 7"));

  for (const Language language : {Language::French, Language::Spanish}) {
    SCOPED_TRACE(std::string(languageCode(language)));
    const ClassroomPage page = layOutClassroom(content, {.language = language}).pages.front();
    const Box number = boxOf(textOf(page, "4015"));
    const Box by = boxOf(textOf(page, "12"));
    EXPECT_LT(number.right, by.left);
    const DrawnLine* upright = nullptr;
    const DrawnLine* bar = nullptr;
    for (const DrawnLine& l : page.lines) {
      if (l.x1 == l.x2 && l.x1 > number.right && l.x1 < by.left) upright = &l;
      if (l.y1 == l.y2 && l.y1 > by.bottom && l.y1 < by.bottom + 18) bar = &l;
    }
    ASSERT_NE(upright, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_LE(std::min(upright->y1, upright->y2), number.top);
    EXPECT_EQ(bar->x1, upright->x1);
    EXPECT_GE(bar->x2, by.right);
    // The corner holds a line of the pupil's own digits.
    EXPECT_GE(std::max(upright->y1, upright->y2) - bar->y1, 18 * (kAscentOfDigits + 0.2));
  }
}

}  // namespace
}  // namespace tabulon
