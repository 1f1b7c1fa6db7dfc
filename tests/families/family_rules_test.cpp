/*
 * Checks the question tables that questionsOf returns for each Family: the order in which options
 * are asked, the range words a question offers once earlier answers are known, and which answer
 * firstBadAnswer names first, together with its range. Each test walks a table of cases and
 * streams the case's text on failure, so a failing row can be found.
 */
#include "families/family_rules.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tabulon {
namespace {

// The options are collected in table order, and repeats are kept. Whole and Integer ask "digits"
// twice, for the first and the second number, so the list checks position as well as names.
std::vector<std::string> optionsOf(Family family) {
  std::vector<std::string> names;
  for (const Question& q : questionsOf(family).questions) names.emplace_back(q.option);
  return names;
}

TEST(FamilyRules, EachFamilyAsksItsQuestionsInTheDialoguesOrder) {
  using V = std::vector<std::string>;
  EXPECT_EQ(optionsOf(Family::Whole), (V{"digits", "digits", "count"}));
  EXPECT_EQ(optionsOf(Family::Integer), (V{"digits", "digits", "count"}));
  EXPECT_EQ(optionsOf(Family::Decimal), (V{"places", "digits", "digits", "count"}));
  EXPECT_EQ(optionsOf(Family::Fraction), (V{"max-denominator", "max-numerator", "count"}));
}

TEST(FamilyRules, RangesFollowTheAnswersBeforeThem) {
  struct Case {
    Family family;
    QuestionId id;
    SheetAnswers earlier;
    const char* words;
  };
  // A range can hang on earlier answers. After a first number of 3 digits, the second runs "1 to
  // 3". Decimal first digits narrow from "2 to 4" at 2 places to "2 to 3" at 3. The largest
  // numerator tops out at the largest denominator as typed, 12.5.
  const Case cases[] = {
      {Family::Whole, QuestionId::FirstDigits, {}, "2 to 4"},
      {Family::Integer, QuestionId::FirstDigits, {}, "1 to 4"},
      {Family::Whole, QuestionId::SecondDigits, {.firstDigits = 3}, "1 to 3"},
      {Family::Decimal, QuestionId::Places, {}, "1 to 3"},
      {Family::Decimal, QuestionId::FirstDigits, {.places = 2}, "2 to 4"},
      {Family::Decimal, QuestionId::FirstDigits, {.places = 3}, "2 to 3"},
      {Family::Fraction, QuestionId::MaxDenominator, {}, "10 to 50"},
      {Family::Fraction, QuestionId::MaxNumerator, {.maxDenominator = 12.5}, "10 to 12.5"},
      {Family::Fraction, QuestionId::Count, {}, "a multiple of 3 from 3 to 99"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(questionsOf(c.family).rangeOf(c.id, c.earlier).words(), c.words) << c.words;
  }
}

TEST(FamilyRules, TheFirstAnswerOutOfRangeIsNamedWithItsRange) {
  struct Case {
    Family family;
    SheetAnswers answers;
    const char* option;  // nothing when every answer holds
    const char* words;
  };
  // The first bad answer in asking order is named. With 4 places and 4 digits, "places" is named,
  // not "digits". A NaN largest denominator counts as out of range, and a largest numerator of 25
  // is measured against a denominator of 20.
  const Case cases[] = {
      {Family::Whole, {.firstDigits = 4, .secondDigits = 4, .count = 99}, nullptr, ""},
      {Family::Whole, {.firstDigits = 1, .secondDigits = 1, .count = 12}, "digits", "2 to 4"},
      {Family::Integer, {.firstDigits = 1, .secondDigits = 1, .count = 3}, nullptr, ""},
      {Family::Integer, {.firstDigits = 2, .secondDigits = 3, .count = 3}, "digits", "1 to 2"},
      // A count as typed: 6.4 is taken as 6 is, 4.5 is 4 and 100 above the top.
      {Family::Whole, {.firstDigits = 2, .secondDigits = 1, .count = 6.4}, nullptr, ""},
      {Family::Whole,
       {.firstDigits = 2, .secondDigits = 1, .count = 4.5},
       "count",
       "a multiple of 3 from 3 to 99"},
      {Family::Whole,
       {.firstDigits = 2, .secondDigits = 1, .count = 102},
       "count",
       "a multiple of 3 from 3 to 99"},
      {Family::Decimal,
       {.places = 3, .firstDigits = 4, .secondDigits = 1, .count = 12},
       "digits",
       "2 to 3"},
      {Family::Decimal,
       {.places = 4, .firstDigits = 4, .secondDigits = 1, .count = 12},
       "places",
       "1 to 3"},
      {Family::Fraction, {.maxDenominator = 12.5, .maxNumerator = 12.5, .count = 3}, nullptr, ""},
      {Family::Fraction,
       {.maxDenominator = 20, .maxNumerator = 25, .count = 3},
       "max-numerator",
       "10 to 20"},
      {Family::Fraction,
       {.maxDenominator = std::nan(""), .maxNumerator = 10, .count = 3},
       "max-denominator",
       "10 to 50"},
  };
  for (const auto& c : cases) {
    const auto bad = questionsOf(c.family).firstBadAnswer(c.answers);
    // gtest streams the message only when the check fails, that is when bad holds a value, so the
    // dereference runs only then.
    if (c.option == nullptr) {
      EXPECT_FALSE(bad) << bad->option << " " << bad->rangeWords;
      continue;
    }
    // ASSERT ends the whole test here, so the lines below never read an empty result.
    ASSERT_TRUE(bad) << c.option;
    EXPECT_EQ(bad->option, c.option);
    EXPECT_EQ(bad->rangeWords, c.words) << c.option;
  }
}

}  // namespace
}  // namespace tabulon
