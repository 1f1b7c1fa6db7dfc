/*
 * Looks up answers by question, checks them against ranges and words those ranges, and builds the
 * two questions every family shares. FamilyQuestions walks its questions in order and builds each
 * range from the answers given. It reports the first answer that falls outside its range. Range
 * words reuse the Single text of each bound, with the leading blanks cut.
 */
#include "worksheet/questions.hpp"

#include <cmath>
#include <stdexcept>

#include "devices/number.hpp"
#include "devices/number_text.hpp"

namespace tabulon {
namespace {

// The answers are typed as Singles, so their words are those of a Single: 12.5, not
// 12.500000.
std::string valueWords(double value) {
  // Cutting the leading blanks lets 12.5 read as "12.5" inside a sentence.
  const std::string text = plainNumberText(static_cast<float>(value));
  return text.substr(text.find_first_not_of(' '));
}

}  // namespace

double& SheetAnswers::operator[](QuestionId id) {
  switch (id) {
    case QuestionId::Places:
      return places;
    case QuestionId::FirstDigits:
      return firstDigits;
    case QuestionId::SecondDigits:
      return secondDigits;
    case QuestionId::MaxDenominator:
      return maxDenominator;
    case QuestionId::MaxNumerator:
      return maxNumerator;
    case QuestionId::Count:
      break;
  }
  // Count, and any value outside the listed enumerators, falls through the switch to count.
  return count;
}

double SheetAnswers::operator[](QuestionId id) const {
  // The const form reuses the mutable lookup through const_cast and only reads the field it
  // returns.
  return (*const_cast<SheetAnswers*>(this))[id];
}

bool AnswerRange::holds(double value) const {
  // The negated form is what rejects a value that is not a number, since both comparisons fail for
  // it.
  if (!(value >= lowest && value <= highest)) return false;
  // For the range 3 to 99 in multiples of 3, 6.4 rounds to 6 and passes, while 7 fails because 7 %
  // 3 is 1.
  return multipleOf <= 1 || toWhole(value) % multipleOf == 0;
}

std::string AnswerRange::words() const {
  const std::string span = valueWords(lowest) + " to " + valueWords(highest);
  if (multipleOf <= 1) return span;
  return "a multiple of " + std::to_string(multipleOf) + " from " + span;
}

const Question& FamilyQuestions::question(QuestionId id) const {
  for (const Question& q : questions) {
    if (q.id == id) return q;
  }
  // A question missing from the family's table is thrown as a logic error instead of being
  // returned.
  throw std::logic_error("a question the family does not ask");
}

AnswerRange FamilyQuestions::rangeOf(QuestionId id, const SheetAnswers& earlier) const {
  return question(id).range(earlier);
}

std::optional<BadAnswer> FamilyQuestions::firstBadAnswer(const SheetAnswers& answers) const {
  for (const Question& q : questions) {
    const AnswerRange range = q.range(answers);
    // Each range is built from all the answers, so a later question sees the earlier ones, and
    // checking stops at the first failure.
    if (!range.holds(answers[q.id])) return BadAnswer{q.id, q.option, range.words()};
  }
  return std::nullopt;
}

Question countQuestion() {
  return {QuestionId::Count, "count", "a multiple of 3 from 3 to 99", [](const SheetAnswers&) {
            return AnswerRange{3, 99, 3};
          }};
}

Question secondDigitsQuestion() {
  return {QuestionId::SecondDigits, "digits", "1 to the digits of the first number",
          [](const SheetAnswers& a) {
            // The upper bound is the first-digits answer, so 3 gives 1 to 3; while that answer is
            // still 0, the range 1 to 0 holds nothing.
            return AnswerRange{1, a.firstDigits};
          }};
}

std::string wholeText(double value) {
  return std::to_string(toWhole(value));
}

std::string bracketText(const AnswerRange& range) {
  return "(" + wholeText(range.lowest) + " - " + wholeText(range.highest) + ")";
}

}  // namespace tabulon
