// The answer-key rows of every part, three answers to a row:
//   stacked:           "1.          49             2.           63 ..."
//   integer division:  "1.      -901; R = 6       2.        -864; R = 3 ..."
//   whole division:    " 1 .   286 ; R = 11          2 .   4 ; R = 726 ..."
//   fractions:         numerators with the labels, bars, denominators.
#include <array>
#include <sstream>

#include "row_reading.hpp"

namespace tabulon::volume {
namespace {

// One line: labels in 1, 28 and 56 with answers from 9, 37 and 65 (whole numbers), or
// labels in 1, 29 and 57 with answers from 7, 35 and 63. A decimal product too wide for
// its field runs on after "%".
bool stackedAnswers(const Body& rows, std::size_t at, int first, PartRows& part) {
  Reading answers(*rows[at], part.faults);
  const bool whole = part.shape.family == Family::Whole;
  const bool mayOverflow = part.shape.family == Family::Decimal && part.shape.op == Op::Multiply;
  const auto labels = whole ? std::array{1, 28, 56} : std::array{1, 29, 57};
  const auto fields = whole ? std::array{9, 37, 65} : std::array{7, 35, 63};
  std::vector<Answer> row;
  for (int k = 0; k < 3; ++k) {
    answers.label(labels[k], first + k);
    const Printed value =
        answers.number(fields[k], part.widths.answer, part.widths.answerDecimals, mayOverflow);
    row.push_back({first + k, {value}, rows[at]->number});
  }
  if (!answers.finish()) return false;
  part.answers.insert(part.answers.end(), row.begin(), row.end());
  return true;
}

// "1.      -901; R = 6 ": labels in 1, 27 and 55, quotients from 6, 34 and 62, then
// "; R =" and the remainder in plain form.
bool integerDivisionAnswers(const Body& rows, std::size_t at, int first, PartRows& part) {
  Reading answers(*rows[at], part.faults);
  std::vector<Answer> row;
  for (int k = 0; k < 3; ++k) {
    answers.label(std::array{1, 27, 55}[k], first + k);
    const int field = std::array{6, 34, 62}[k];
    const Printed quotient = answers.number(field, part.widths.answer, 0);
    answers.expect(field + 7, "; R = ");
    const Printed remainder = answers.plain(field + 13);
    row.push_back({first + k, {quotient, remainder}, rows[at]->number});
  }
  if (!answers.finish()) return false;
  part.answers.insert(part.answers.end(), row.begin(), row.end());
  return true;
}

// Labels "1. " in 1, 30 and 61, numerators and denominators from 6, 35 and 66, bars one
// dash longer than the worksheet's.
bool fractionAnswers(const Body& rows, std::size_t at, int first, PartRows& part) {
  Reading numerators(*rows[at], part.faults);
  Reading bars(*rows[at + 1], part.faults);
  Reading denominators(*rows[at + 2], part.faults);
  std::vector<Answer> row;
  for (int k = 0; k < 3; ++k) {
    const int base = std::array{0, 29, 60}[k];
    numerators.label(1 + base, first + k);
    const Printed numerator = numerators.number(6 + base, 5, 0);
    const int dashes = bars.columns().run(6 + base, '-');
    if (dashes < 6 || (part.fractionBar > 0 && dashes != part.fractionBar + 1)) {
      bars.fail(std::to_string(dashes) + " dashes from column " + std::to_string(6 + base));
    }
    const Printed denominator = denominators.number(6 + base, 5, 0);
    row.push_back({first + k, {numerator, denominator}, rows[at]->number});
  }
  if (!finishAll({&numerators, &bars, &denominators})) return false;
  part.answers.insert(part.answers.end(), row.begin(), row.end());
  return true;
}

// " 1 .   286 ; R = 11 ", each item at a print zone of its own; the items run on from line
// to line, so they are read as one stream of words.
void wholeDivisionAnswers(const Body& body, PartRows& part) {
  std::vector<std::pair<std::string, int>> words;
  for (const PaperLine* line : body) {
    std::istringstream in(line->text);
    for (std::string word; in >> word;) words.emplace_back(word, line->number);
  }
  if (words.size() % 7 != 0) {
    part.faults.push_back("answer key: " + std::to_string(words.size()) +
                          " words, not whole items \"n . q ; R = r\"");
    return;
  }
  for (std::size_t i = 0; i < words.size(); i += 7) {
    const auto word = [&](std::size_t k) { return words[i + k].first; };
    const auto number = readPlainNumber(word(0));
    const auto quotient = readPlainNumber(word(2));
    const auto remainder = readPlainNumber(word(6));
    const int expected = static_cast<int>(i / 7) + 1;
    if (!number || *number != expected || word(1) != "." || !quotient || word(3) != ";" ||
        word(4) != "R" || word(5) != "=" || !remainder) {
      part.faults.push_back("line " + std::to_string(words[i].second) + ": answer " +
                            std::to_string(expected) + " unreadable at \"" + word(0) + " " +
                            word(1) + " " + word(2) + " ...\"");
      return;
    }
    part.answers.push_back(
        {expected, {Printed{*quotient, 0}, Printed{*remainder, 0}}, words[i].second});
  }
}

}  // namespace

void readKeyRows(const Body& body, const SheetShape& shape, ReadSheet& sheet, Faults& faults) {
  PartRows part(shape, faults, sheet.fractionBar);
  if (shape.family == Family::Fraction) {
    readRows(body, 3, fractionAnswers, part, "answer key");
  } else if (shape.op == Op::Divide && shape.family == Family::Whole) {
    wholeDivisionAnswers(body, part);
  } else if (shape.op == Op::Divide && shape.family == Family::Integer) {
    readRows(body, 1, integerDivisionAnswers, part, "answer key");
  } else {
    readRows(body, 1, stackedAnswers, part, "answer key");
  }
  sheet.answers = std::move(part.answers);
}

}  // namespace tabulon::volume
