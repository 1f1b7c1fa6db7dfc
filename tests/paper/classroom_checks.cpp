#include "classroom_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pdf_tools.hpp"

namespace tabulon::testing {
namespace {

bool overlap(const Box& a, const Box& b) {
  constexpr double kTouch = 0.01;  // a minus sign sits against its digits
  return a.left < b.right - kTouch && b.left < a.right - kTouch && a.top < b.bottom - kTouch &&
         b.top < a.bottom - kTouch;
}

bool labelled(const PlacedText& t) {
  return t.face == Face::Bold && t.text.size() > 1 && t.text.back() == '.' &&
         std::all_of(t.text.begin(), t.text.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
}

bool negative(const std::string& number) {
  return !number.empty() && number[0] == '-';
}

std::string signed_(const std::string& number) {
  return !number.empty() && number[0] == '-' ? "\u2212" + number.substr(1) : number;
}

std::string ungrouped(std::string number) {
  std::erase(number, ',');
  return number;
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
      // A negative number after the operator is bracketed: 5 − (−5).
      words.insert(words.end(), {signed_(p.first.text), operatorWord(p.op),
                                 negative(p.second.text) ? "(" + signed_(p.second.text) + ")"
                                                         : signed_(p.second.text)});
      break;
    case ProblemLayout::LongDivision:
      // Under the bracket the dividend has no separators, as pupils write digit over digit.
      words.insert(words.end(), {signed_(p.second.text), signed_(ungrouped(p.first.text))});
      break;
    case ProblemLayout::Fraction:
      words.insert(words.end(), {signed_(p.first.text), p.first.denominator, operatorWord(p.op),
                                 signed_(p.second.text), p.second.denominator, "="});
      break;
  }
  return words;
}

std::vector<std::string> answerWords(const ProblemContent& p, std::size_t index) {
  // As pupils write them: a quotient and its remainder both in plain digits, no "R 0", and a
  // whole-number fraction as the whole number.
  const bool division = p.layout == ProblemLayout::LongDivision;
  std::vector<std::string> words{std::to_string(index + 1) + ".",
                                 signed_(division ? ungrouped(p.answer.text) : p.answer.text)};
  if (p.layout == ProblemLayout::Fraction && p.answer.denominator != "1") {
    words.push_back(p.answer.denominator);
  }
  if (!p.remainder.empty() && p.remainder != "0") words.insert(words.end(), {"R", p.remainder});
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
  ScratchFolder scratch;
  const auto file = scratch.path() / "in.pdf";
  std::ofstream(file, std::ios::binary) << pdf;
  const std::string out = (scratch.path() / "out.txt").string();
  if (std::system(("pdftotext -raw '" + file.string() + "' '" + out + "'").c_str()) != 0) return {};
  return wordsOf(readFile(out));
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

}  // namespace

std::vector<int> problemLabels(const ClassroomBook& book, std::size_t from, std::size_t to) {
  std::vector<int> found;
  for (std::size_t p = from; p < to; ++p) {
    for (const PlacedText& t : book.pages[p].texts) {
      if (labelled(t)) found.push_back(std::stoi(t.text));
    }
  }
  return found;
}

std::vector<int> oneTo(int count) {
  std::vector<int> numbers;
  for (int k = 1; k <= count; ++k) numbers.push_back(k);
  return numbers;
}

void expectInsideMarginsWithoutOverlaps(const ClassroomBook& book) {
  ASSERT_GE(book.margin, 36.0);  // half an inch
  for (std::size_t p = 0; p < book.pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    const ClassroomPage& page = book.pages[p];
    std::vector<Box> texts, lines;
    for (const PlacedText& t : page.texts) texts.push_back(boxOf(t));
    for (const DrawnLine& l : page.lines) lines.push_back(boxOf(l));
    for (const auto* boxes : {&texts, &lines}) {
      for (const Box& b : *boxes) {
        EXPECT_GE(b.left, book.margin);
        EXPECT_GE(b.top, book.margin);
        EXPECT_LE(b.right, book.width - book.margin);
        EXPECT_LE(b.bottom, book.height - book.margin);
      }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        EXPECT_FALSE(overlap(texts[i], texts[j]))
            << '"' << page.texts[i].text << "\" and \"" << page.texts[j].text << '"';
      }
      for (std::size_t j = 0; j < lines.size(); ++j) {
        EXPECT_FALSE(overlap(texts[i], lines[j]))
            << '"' << page.texts[i].text << "\" and line " << j;
      }
    }
  }
}

void expectNumberedInOrderAndSpread(const ClassroomBook& book, int count) {
  const auto sheets = static_cast<std::size_t>(book.worksheetPages);
  ASSERT_GE(sheets, 1u);
  ASSERT_GT(book.pages.size(), sheets);
  EXPECT_EQ(problemLabels(book, 0, sheets), oneTo(count));
  EXPECT_EQ(problemLabels(book, sheets, book.pages.size()), oneTo(count));
  // No last page with a lone row while the others are full: pages share the problems.
  std::size_t most = 0;
  for (std::size_t p = 0; p < sheets; ++p)
    most = std::max(most, problemLabels(book, p, p + 1).size());
  EXPECT_GE(2 * problemLabels(book, sheets - 1, sheets).size(), most);
}

void expectReadsBackProblemByProblem(const SheetContent& content, const std::string& pdf) {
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

}  // namespace tabulon::testing
