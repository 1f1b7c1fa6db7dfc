/*
 * Helpers for tests of laid-out sheets. Some read a ClassroomBook of placed texts and drawn lines:
 * they group each worksheet page into rows by problem number, then check margins and overlaps,
 * numbering order, even room for working, and filled columns. Others run pdftotext on the PDF and
 * check that each problem and answer reads back in order, using the words the content should print
 * in each language. The rest read a gettext template, from disk or freshly extracted, to find
 * English words that a language's translations never use.
 */
#include "classroom_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "lang/catalogue.hpp"
#include "lang/number_style.hpp"
#include "pdf_tools.hpp"

namespace tabulon::testing {
namespace {

bool overlap(const Box& a, const Box& b) {
  // The comparisons are strict and shrunk by kTouch, so two boxes that touch or cross by under
  // 0.01 point do not count as overlapping: a.right 10 and b.left 9.995 fail 9.995 < 9.99.
  constexpr double kTouch = 0.01;  // a minus sign sits against its digits
  return a.left < b.right - kTouch && b.left < a.right - kTouch && a.top < b.bottom - kTouch &&
         b.top < a.bottom - kTouch;
}

bool labelled(const PlacedText& t) {
  // A problem number is bold digits ending in a period: "12." passes, while "." alone and "1a."
  // fail.
  return t.face == Face::Bold && t.text.size() > 1 && t.text.back() == '.' &&
         std::all_of(t.text.begin(), t.text.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
}

bool negative(const std::string& number) {
  return !number.empty() && number[0] == '-';
}

// A number as the page writes it in the language: its style, and a true minus sign.
std::string signed_(const std::string& number, Language language) {
  const std::string styled = styledNumber(language, number);
  return !styled.empty() && styled[0] == '-' ? "\u2212" + styled.substr(1) : styled;
}

std::string ungrouped(std::string number) {
  // "4,015" becomes "4015"; it runs before styling, so styledNumber sees the bare digits.
  std::erase(number, ',');
  return number;
}

// Times is a raised dot in German; outside English a colon divides.
std::string operatorWord(ProblemOperator op, Language language) {
  if (op == ProblemOperator::Times && language == Language::German) return "\u00B7";
  if (op == ProblemOperator::Divide && language != Language::English) return ":";
  static const char* const kWords[] = {"+", "\u2212", "\u00D7", "\u00F7"};
  // The table is indexed by the operator's enum value, so its order has to follow
  // ProblemOperator's.
  return kWords[static_cast<int>(op)];
}

// What a reader copies from each problem, and from its line in the key.
std::vector<std::string> problemWords(const ProblemContent& p, std::size_t index, Language l) {
  // The first word is the 1-based problem number, "3." for index 2.
  std::vector<std::string> words{std::to_string(index + 1) + "."};
  // A negative number after an operator is bracketed: 5 − (−5).
  const std::string second =
      negative(p.second.text) ? "(" + signed_(p.second.text, l) + ")" : signed_(p.second.text, l);
  // A dividend has no separators, as pupils write it digit over digit.
  const std::string dividend = signed_(ungrouped(p.first.text), l);
  switch (p.layout) {
    case ProblemLayout::Stacked:
      words.insert(words.end(), {signed_(p.first.text, l), operatorWord(p.op, l), second});
      break;
    case ProblemLayout::LongDivision:
      switch (l) {
        case Language::English:  // 12 ) 4015
          // English lists the divisor first and unbracketed, even when it is negative; German puts
          // the bracketed form after the colon.
          words.insert(words.end(), {signed_(p.second.text, l), dividend});
          break;
        case Language::German:  // 4015 : 12 =
          words.insert(words.end(), {dividend, ":", second, "="});
          break;
        case Language::French:
        case Language::Spanish:  // 4015 | 12
          words.insert(words.end(), {dividend, signed_(p.second.text, l)});
          break;
      }
      break;
    case ProblemLayout::Fraction:
      // Numerator, denominator, operator, the second numerator and denominator, then "=".
      words.insert(words.end(), {signed_(p.first.text, l), signed_(p.first.denominator, l),
                                 operatorWord(p.op, l), signed_(p.second.text, l),
                                 signed_(p.second.denominator, l), "="});
      break;
  }
  return words;
}

std::vector<std::string> answerWords(const ProblemContent& p, std::size_t index, Language l) {
  // As pupils write them: a quotient and its remainder both in plain digits, no "R 0", and a
  // whole-number fraction as the whole number.
  const bool division = p.layout == ProblemLayout::LongDivision;
  std::vector<std::string> words{std::to_string(index + 1) + ".",
                                 signed_(division ? ungrouped(p.answer.text) : p.answer.text, l)};
  // A denominator of "1" is left out, so 6/1 reads as 6.
  if (p.layout == ProblemLayout::Fraction && p.answer.denominator != "1") {
    words.push_back(signed_(p.answer.denominator, l));
  }
  if (!p.remainder.empty() && p.remainder != "0") {
    // The remainder is added as written, after the translated "R", without number styling.
    words.insert(words.end(), {tr(l, "R"), p.remainder});
  }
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
  // A failed pdftotext leaves no words, so every group search that follows fails.
  if (std::system(("pdftotext -raw '" + file.string() + "' '" + out + "'").c_str()) != 0) return {};
  return wordsOf(readFile(out));
}

// A French number's no-break space reads back as a space, so "1 234" is two words of text.
std::vector<std::string> asRead(const std::vector<std::string>& group) {
  std::vector<std::string> words;
  for (const std::string& word : group) {
    std::size_t from = 0;
    for (auto space = word.find("\u00A0"); space != std::string::npos;
         space = word.find("\u00A0", from)) {
      words.push_back(word.substr(from, space - from));
      from = space + 2;
    }
    words.push_back(word.substr(from));
  }
  return words;
}

// Each expected group must follow its problem number directly, and the numbers come in order.
void expectGroupsInOrder(const std::vector<std::string>& words,
                         const std::vector<std::vector<std::string>>& expected) {
  auto at = words.begin();
  for (const auto& written : expected) {
    const std::vector<std::string> group = asRead(written);
    // Each search starts where the previous group ended, so problem numbers out of order are not
    // found.
    at = std::find(at, words.end(), group.front());
    ASSERT_NE(at, words.end()) << "no " << group.front();
    // Guards the slice below from running past the end of the words.
    ASSERT_LE(group.size(), static_cast<std::size_t>(words.end() - at));
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(group.size())), group);
    at += static_cast<long>(group.size());
  }
}

// A worksheet page's problems, row by row: each row's problem numbers and how far its drawing
// reaches up and down. What lies above the header's rule (the last full-width hairline) is
// the header; everything else belongs to the row whose numbers' baseline is nearest.
struct Row {
  double baseline = 0;
  std::vector<int> labels;
  std::vector<double> lefts;  // each problem number's left edge
  // The extremes make the first placed box set top, bottom and right.
  double top = 1e9, bottom = -1e9, right = -1e9;
};

std::vector<Row> rowsOf(const ClassroomBook& book, const ClassroomPage& page) {
  double header = 0;
  for (const DrawnLine& l : page.lines) {
    // The header rule is a horizontal hairline under 1 point wide, longer than 0.8 of the width
    // between margins; the largest y wins because y grows down the page.
    if (l.y1 == l.y2 && std::abs(l.x2 - l.x1) > 0.8 * (book.width - 2 * book.margin) &&
        l.width < 1) {
      header = std::max(header, l.y1);
    }
  }
  std::vector<Row> rows;
  for (const PlacedText& t : page.texts) {
    if (!labelled(t) || t.y < header) continue;
    auto row = std::find_if(rows.begin(), rows.end(),
                            [&](const Row& r) { return std::abs(r.baseline - t.y) < 0.5; });
    if (row == rows.end()) row = rows.insert(rows.end(), Row{t.y, {}, {}});
    row->labels.push_back(std::stoi(t.text));
    row->lefts.push_back(t.x);
  }
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return a.baseline < b.baseline; });
  const auto place = [&](const Box& b) {
    const double middle = (b.top + b.bottom) / 2;
    // Boxes ending less than 1 point below the rule belong to the header.
    if (b.bottom <= header + 1 || rows.empty()) return;
    Row* nearest = &rows.front();
    for (Row& r : rows) {
      // Strict < sends a box midway between two rows to the upper one.
      if (std::abs(r.baseline - middle) < std::abs(nearest->baseline - middle)) nearest = &r;
    }
    nearest->top = std::min(nearest->top, b.top);
    nearest->bottom = std::max(nearest->bottom, b.bottom);
    nearest->right = std::max(nearest->right, b.right);
  };
  // The problem numbers are placed too, so a row's extent includes them.
  for (const PlacedText& t : page.texts) place(boxOf(t));
  for (const DrawnLine& l : page.lines) place(boxOf(l));
  return rows;
}

int digitsIn(const std::string& number) {
  // "-1,234" has 4 digits.
  return static_cast<int>(
      std::count_if(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// Lines of working a problem needs under it.
int workLines(const ProblemContent& p) {
  switch (p.layout) {
    case ProblemLayout::Fraction:
      return 2;
    case ProblemLayout::LongDivision: {
      const std::string digits = ungrouped(p.answer.text);
      const auto first = digits.find_first_of("123456789");
      // Work lines are the quotient's digits from its first nonzero one, at least 2: "0,305" gives
      // "305", so 3; "0" gives 2.
      return std::max(2, first == std::string::npos ? 0 : digitsIn(digits.substr(first)));
    }
    case ProblemLayout::Stacked:
      break;
  }
  const int multiplier = digitsIn(p.second.text);
  // A product needs one line for each digit of a multiplier with more than one digit, plus one for
  // the sum: 345 × 12 needs 3 lines; other stacked problems need 1.
  return p.op == ProblemOperator::Times && multiplier > 1 ? multiplier + 1 : 1;
}

}  // namespace

std::vector<CatalogueText> textsOfTemplate(const std::filesystem::path& pot) {
  std::istringstream in(readFile(pot));
  std::vector<CatalogueText> texts;
  const auto quoted = [](const std::string& line, const std::string& key) {
    // Strips the key and the closing quote; escapes inside stay as written.
    return line.substr(key.size(), line.size() - key.size() - 1);
  };
  for (std::string line; std::getline(in, line);) {
    // A msgid line that is just msgid "" is skipped, the header among them.
    if (line.rfind("msgid \"", 0) == 0 && line != "msgid \"\"") {
      texts.push_back({quoted(line, "msgid \""), ""});
    } else if (line.rfind("msgid_plural \"", 0) == 0 && !texts.empty()) {
      texts.back().plural = quoted(line, "msgid_plural \"");
    }
  }
  return texts;
}

std::vector<CatalogueText> catalogueTexts() {
  return textsOfTemplate(std::filesystem::path(TABULON_PO_DIR) / "tabulon.pot");
}

std::vector<CatalogueText> textsInTheCode() {
  ScratchFolder scratch;
  const auto pot = scratch.path() / "now.pot";
  const std::string command = "'" + std::string(TABULON_PO_DIR) + "/update-pot' --extract-to '" +
                              pot.string() + "' 2>/dev/null";
  // Without a working update-pot script the list is empty.
  if (std::system(command.c_str()) != 0) return {};
  return textsOfTemplate(pot);
}

std::string translated(Language language, const CatalogueText& text, unsigned long count) {
  return text.plural.empty() ? tr(language, text.singular.c_str())
                             : trn(language, text.singular.c_str(), text.plural.c_str(), count);
}

std::vector<std::string> englishOnlyWords(Language language) {
  const auto plainWords = [](const std::string& text) {
    std::vector<std::string> words;
    for (std::string word : wordsOf(text)) {
      std::erase_if(word, [](char c) { return std::strchr(".,:;", c) != nullptr; });
      // Words opening with '{' are dropped along with the punctuation marks.
      if (!word.empty() && word.front() != '{') words.push_back(word);
    }
    return words;
  };
  std::vector<std::string> ownWords;
  const std::vector<CatalogueText> texts = catalogueTexts();
  for (const CatalogueText& text : texts) {
    // Counts 0, 1 and 2 pick plural forms, so the words of those forms count as the language's
    // own.
    for (unsigned long count : {0ul, 1ul, 2ul}) {
      for (const std::string& word : plainWords(translated(language, text, count))) {
        ownWords.push_back(word);
      }
    }
  }
  std::vector<std::string> english;
  for (const CatalogueText& text : texts) {
    // An English word counts only once, and only if no translation uses it.
    for (const std::string& word : plainWords(text.singular + " " + text.plural)) {
      if (std::find(ownWords.begin(), ownWords.end(), word) == ownWords.end() &&
          std::find(english.begin(), english.end(), word) == english.end()) {
        english.push_back(word);
      }
    }
  }
  return english;
}

std::vector<std::string> rawPdfWords(const std::string& pdf) {
  return rawWords(pdf);
}

void expectEvenRoomThatHoldsTheWork(const ClassroomBook& book, const SheetContent& content) {
  constexpr double kLine = 16;
  constexpr double kEven = 3;
  for (int p = 0; p < book.worksheetPages; ++p) {
    SCOPED_TRACE("worksheet page " + std::to_string(p + 1));
    const std::vector<Row> rows = rowsOf(book, book.pages[static_cast<std::size_t>(p)]);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // Room is the gap from a row's bottom to the next row's top, or to the bottom margin for the
      // last row, and must be within 3 points of the first row's gap.
      const double room =
          (r + 1 < rows.size() ? rows[r + 1].top : book.height - book.margin) - rows[r].bottom;
      const double first =
          (rows.size() > 1 ? rows[1].top : book.height - book.margin) - rows[0].bottom;
      EXPECT_NEAR(room, first, kEven) << "row " << r + 1;
      int lines = 0;
      for (int label : rows[r].labels) {
        // Labels are 1-based, so problem n is content.problems[n - 1].
        lines = std::max(lines, workLines(content.problems[static_cast<std::size_t>(label - 1)]));
      }
      // Each row needs 16 points per line of its neediest problem: 3 lines need 48.
      EXPECT_GE(room, lines * kLine) << "row " << r + 1 << ", problem " << rows[r].labels.front();
    }
  }
}

void expectNoColumnLeftEmpty(const ClassroomBook& book) {
  // A single worksheet page may end with a part row, so nothing is checked.
  if (book.worksheetPages < 2) return;
  for (int p = 0; p < book.worksheetPages; ++p) {
    SCOPED_TRACE("worksheet page " + std::to_string(p + 1));
    const std::vector<Row> rows = rowsOf(book, book.pages[static_cast<std::size_t>(p)]);
    ASSERT_FALSE(rows.empty());
    std::size_t columns = 0;
    for (const Row& r : rows) columns = std::max(columns, r.labels.size());
    // Every row but the last must be full; on pages before the last one, the last row must be full
    // too.
    for (std::size_t r = 0; r + 1 < rows.size() || (r < rows.size() && p + 1 < book.worksheetPages);
         ++r) {
      EXPECT_EQ(rows[r].labels.size(), columns) << "row " << r + 1;
    }
    // What is left at the right is too narrow for one more problem as drawn.
    if (columns > 1) {
      const Row& full = rows.front();
      const double drawn = full.right - full.lefts.back();
      // One problem's width is taken from the last number's left edge to the row's right edge on
      // the first row.
      EXPECT_LT(book.width - book.margin - full.right, drawn);
    }
  }
}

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
  // 36 points is half an inch.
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
      // Lines are checked against texts but not against each other.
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
  // Pages before worksheetPages are the worksheet and the rest are the key; each must number 1 to
  // count in text order.
  EXPECT_EQ(problemLabels(book, 0, sheets), oneTo(count));
  EXPECT_EQ(problemLabels(book, sheets, book.pages.size()), oneTo(count));
  // No last page with a lone row after a full one: the last pages share the problems. (Pages
  // of wide problems hold fewer columns, so the fullest page of all is no measure.)
  if (sheets > 1) {
    // The last page must hold at least half as many problems as the one before: 12 then 6 passes,
    // 12 then 5 fails.
    EXPECT_GE(2 * problemLabels(book, sheets - 1, sheets).size(),
              problemLabels(book, sheets - 2, sheets - 1).size());
  }
}

void expectReadsBackProblemByProblem(const SheetContent& content, const std::string& pdf,
                                     Language language) {
  std::vector<std::vector<std::string>> problems, answers;
  for (std::size_t k = 0; k < content.problems.size(); ++k) {
    problems.push_back(problemWords(content.problems[k], k, language));
    answers.push_back(answerWords(content.problems[k], k, language));
  }
  const std::vector<std::string> words = rawWords(pdf);
  // The split is at the first word of the translated "Answer key" heading; problems are sought
  // before it and answers after it.
  const auto key = std::find(words.begin(), words.end(), wordsOf(tr(language, "Answer key"))[0]);
  ASSERT_NE(key, words.end());
  expectGroupsInOrder({words.begin(), key}, problems);
  expectGroupsInOrder({key, words.end()}, answers);
}

}  // namespace tabulon::testing
