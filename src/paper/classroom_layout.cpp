#include "paper/classroom_layout.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>

#include "lang/catalogue.hpp"
#include "lang/number_style.hpp"
#include "paper/win_ansi.hpp"

namespace tabulon {
namespace {

// Advance widths in thousandths of the size, for the WinAnsi codes 32 to 255 (the fonts'
// own metrics, as the PDF viewer uses them).
constexpr short kRegularWidths[224] = {
    278,  278, 355, 556, 556,  889, 667, 191, 333, 333, 389, 584,  278, 333,  278,  278,  556, 556,
    556,  556, 556, 556, 556,  556, 556, 556, 278, 278, 584, 584,  584, 556,  1015, 667,  667, 722,
    722,  667, 611, 778, 722,  278, 500, 667, 556, 833, 722, 778,  667, 778,  722,  667,  611, 722,
    667,  944, 667, 667, 611,  278, 278, 278, 469, 556, 333, 556,  556, 500,  556,  556,  278, 556,
    556,  222, 222, 500, 222,  833, 556, 556, 556, 556, 333, 500,  278, 556,  500,  722,  500, 500,
    500,  334, 260, 334, 584,  278, 556, 278, 222, 556, 333, 1000, 556, 556,  333,  1000, 667, 333,
    1000, 278, 611, 278, 278,  222, 222, 333, 333, 350, 556, 1000, 333, 1000, 500,  333,  944, 278,
    500,  667, 278, 333, 556,  556, 556, 556, 260, 556, 333, 737,  370, 556,  584,  278,  737, 333,
    400,  584, 333, 333, 333,  556, 537, 278, 333, 333, 365, 556,  834, 834,  834,  611,  667, 667,
    667,  667, 667, 667, 1000, 722, 667, 667, 667, 667, 278, 278,  278, 278,  722,  722,  778, 778,
    778,  778, 778, 584, 778,  722, 722, 722, 722, 667, 667, 611,  556, 556,  556,  556,  556, 556,
    889,  500, 556, 556, 556,  556, 278, 278, 278, 278, 556, 556,  556, 556,  556,  556,  556, 584,
    611,  556, 556, 556, 556,  500, 556, 500,
};
constexpr short kBoldWidths[224] = {
    278,  333, 474, 556, 556,  889, 722, 238, 333, 333, 389, 584,  278, 333,  278, 278,  556, 556,
    556,  556, 556, 556, 556,  556, 556, 556, 333, 333, 584, 584,  584, 611,  975, 722,  722, 722,
    722,  667, 611, 778, 722,  278, 556, 722, 611, 833, 722, 778,  667, 778,  722, 667,  611, 722,
    667,  944, 667, 667, 611,  333, 278, 333, 584, 556, 333, 556,  611, 556,  611, 556,  333, 611,
    611,  278, 278, 556, 278,  889, 611, 611, 611, 611, 389, 556,  333, 611,  556, 778,  556, 556,
    500,  389, 280, 389, 584,  278, 556, 278, 278, 556, 500, 1000, 556, 556,  333, 1000, 667, 333,
    1000, 278, 611, 278, 278,  278, 278, 500, 500, 350, 556, 1000, 333, 1000, 556, 333,  944, 278,
    500,  667, 278, 333, 556,  556, 556, 556, 280, 556, 333, 737,  370, 556,  584, 278,  737, 333,
    400,  584, 333, 333, 333,  611, 556, 278, 333, 333, 365, 556,  834, 834,  834, 611,  722, 722,
    722,  722, 722, 722, 1000, 722, 667, 667, 667, 667, 278, 278,  278, 278,  722, 722,  778, 778,
    778,  778, 778, 584, 778,  722, 722, 722, 722, 667, 667, 611,  556, 556,  556, 556,  556, 556,
    889,  556, 556, 556, 556,  556, 278, 278, 278, 278, 611, 611,  611, 611,  611, 611,  611, 584,
    611,  611, 611, 611, 611,  556, 611, 556,
};
constexpr double kSymbolMinusWidth = 0.549;
// Helvetica's ascender and descender, per point of size; every face is boxed with them.
constexpr double kAscent = 0.718;
constexpr double kDescent = 0.207;

constexpr double kA4Width = 595.276;
constexpr double kMarginPt = 42.0;  // a little over half an inch on every side
constexpr double kHairline = 0.6;
constexpr double kRuleWidth = 1.2;
const std::string kMinusSign = "\u2212";

// ---- Texts and numbers ----

// The language of the book being laid out on this thread (the web server lays out several
// books at once), set for the whole of layOutClassroom: its words, numbers and layouts.
thread_local Language tLanguage = Language::English;

Language lang() {
  return tLanguage;
}

std::string styled(const std::string& number) {
  return styledNumber(lang(), number);
}

void put(ClassroomPage& page, Face face, double size, double x, double y, std::string text) {
  page.texts.push_back({face, size, x, y, std::move(text)});
}

void putRight(ClassroomPage& page, Face face, double size, double right, double y,
              std::string text) {
  const double width = textWidth(face, size, text);
  put(page, face, size, right - width, y, std::move(text));
}

void line(ClassroomPage& page, double x1, double y1, double x2, double y2, double width) {
  page.lines.push_back({x1, y1, x2, y2, width});
}

bool negative(const std::string& number) {
  return !number.empty() && number.front() == '-';
}

double numberWidth(double size, const std::string& number) {
  if (negative(number)) {
    return kSymbolMinusWidth * size + textWidth(Face::Regular, size, styled(number.substr(1)));
  }
  return textWidth(Face::Regular, size, styled(number));
}

// A number from its left edge, in the language's style; a negative one gets a true minus
// sign against its digits.
void putNumber(ClassroomPage& page, double size, double x, double y, const std::string& number) {
  if (negative(number)) {
    put(page, Face::Symbol, size, x, y, kMinusSign);
    put(page, Face::Regular, size, x + kSymbolMinusWidth * size, y, styled(number.substr(1)));
  } else {
    put(page, Face::Regular, size, x, y, styled(number));
  }
}

void putNumberRight(ClassroomPage& page, double size, double right, double y,
                    const std::string& number) {
  putNumber(page, size, right - numberWidth(size, number), y, number);
}

void putCentred(ClassroomPage& page, double size, double centre, double y,
                const std::string& number) {
  putNumber(page, size, centre - numberWidth(size, number) / 2, y, number);
}

// The raised dot of German multiplication is a small period in the font: bold, and set as
// large as × is, it stands out as a sign.
Face operatorFace(ProblemOperator op) {
  if (op == ProblemOperator::Times && lang() == Language::German) return Face::Bold;
  return op == ProblemOperator::Minus ? Face::Symbol : Face::Regular;
}

std::string operatorText(ProblemOperator op) {
  switch (op) {
    case ProblemOperator::Plus:
      return "+";
    case ProblemOperator::Minus:
      return kMinusSign;
    case ProblemOperator::Times:
      // German pupils multiply with a raised dot.
      return lang() == Language::German ? "\u00B7" : "\u00D7";
    case ProblemOperator::Divide:
      // Outside the English-speaking countries a colon divides.
      return lang() == Language::English ? "\u00F7" : ":";
  }
  return "+";
}

// Helvetica's × and ÷ are drawn smaller than its digits; set a size larger they stand as tall
// as a digit's x-height, centred where + and − are.
constexpr double kBigOperator = 1.25;

double operatorSize(ProblemOperator op, double size) {
  const std::string text = operatorText(op);
  return text == "\u00D7" || text == "\u00F7" || text == "\u00B7" ? kBigOperator * size : size;
}

double operatorWidth(ProblemOperator op, double size) {
  return textWidth(Face::Regular, operatorSize(op, size), "+");
}

void putOperator(ClassroomPage& page, ProblemOperator op, double size, double x, double baseline) {
  const double drawn = operatorSize(op, size);
  // The glyphs' middle stands at a quarter of their size over the baseline.
  put(page, operatorFace(op), drawn, x, baseline + 0.25 * (drawn - size), operatorText(op));
}

int digitCount(const std::string& number) {
  return static_cast<int>(
      std::count_if(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// The width of a number from its decimal point on, so sums line up on their points.
double tailWidth(double size, const std::string& number) {
  const auto point = number.find('.');
  return point == std::string::npos ? 0
                                    : textWidth(Face::Regular, size, styled(number.substr(point)));
}

// "R 1298": a remainder as pupils write it after their quotient, in plain digits as the
// quotient is; an exact quotient has none.
std::string remainderText(const std::string& remainder) {
  // TRANSLATORS: the word before a division's remainder in the answer key, "334 R 7", as
  // pupils write it: Rest, reste, resto.
  return remainder.empty() || remainder == "0" ? std::string() : tr(lang(), "R") + " " + remainder;
}

// Pupils write the quotient digit over digit above the dividend: no separators under the bar.
std::string ungrouped(const std::string& number) {
  std::string digits;
  for (char c : number) {
    if (c != ',') digits += c;
  }
  return digits;
}

std::string label(std::size_t index) {
  return std::to_string(index + 1) + ".";
}

// The widest problem number is the last one's: "99." on a sheet of 99.
std::string lastLabel(const SheetContent& content) {
  return label(std::max<std::size_t>(content.problems.size(), 1) - 1);
}

// ---- The sheet's measures ----

struct Measures {
  double width = 0, height = 0;
  double numeral = 0;     // size of the problems' numbers
  double labelSize = 0;   // size of the problem numbers
  double labelWidth = 0;  // room for the widest problem number and its gap
  double areaLeft = 0, areaRight = 0, areaBottom = 0;
  double columnsWidth = 0;  // what the columns of problems are chosen for
};

Measures measure(const SheetContent& content, const ClassroomOptions& options) {
  Measures m;
  m.width = options.paper == PaperSize::A4 ? kA4Width : 612.0;
  m.height = options.paper == PaperSize::A4 ? 841.89 : 792.0;
  m.numeral = options.large ? 24.0 : 18.0;
  m.labelSize = m.numeral * 0.62;
  m.labelWidth = textWidth(Face::Bold, m.labelSize, lastLabel(content)) + 0.35 * m.numeral;
  m.areaLeft = kMarginPt;
  m.areaRight = m.width - kMarginPt;
  m.areaBottom = m.height - kMarginPt;
  // Columns are chosen for the narrower paper, A4, so a sheet has the same columns on both
  // and A4, the taller, never takes more pages than Letter.
  m.columnsWidth = kA4Width - 2 * kMarginPt;
  return m;
}

using Problems = std::span<const ProblemContent>;

// One problem drawn from the top left corner (x, y) of its slot. Above what is printed
// (from `top` down to `bottom`) a pupil writes carried digits or the quotient; below it the
// working, as much of it as `workRoom` of the problem says.
struct Cell {
  double width = 0;
  double top = 0;     // from the slot's top to the highest printed mark
  double bottom = 0;  // from the slot's top to the lowest printed mark
};

// A line of a pupil's working (a product, a difference, a partial product), as high as a
// ruled line for a child's handwriting (a little over 6 mm): it does not grow with large
// print, and nor do the digits written on it.
constexpr double kWorkLine = 18;
constexpr double kWrittenDigits = 18;  // the size a pupil's own digits take

int significantDigits(const std::string& number) {
  int digits = 0;
  for (char c : number) {
    if (c >= '1' && c <= '9')
      ++digits;
    else if (c == '0' && digits > 0)
      ++digits;
  }
  return std::max(digits, 1);
}

// The room a problem's working takes under what is printed.
double workRoom(const ProblemContent& p, double n) {
  switch (p.layout) {
    case ProblemLayout::Stacked: {
      // A long multiplication writes one partial product a digit of the multiplier, then
      // their sum; anything else one answer line.
      const int multiplier = digitCount(p.second.text);
      const int lines = p.op == ProblemOperator::Times && multiplier > 1 ? multiplier + 1 : 1;
      return lines * kWorkLine + 0.25 * n;
    }
    case ProblemLayout::LongDivision:
      // A product and a difference for each digit of the quotient, written small and close:
      // a line a digit, two at least.
      return std::max(significantDigits(p.answer.text), 2) * kWorkLine;
    case ProblemLayout::Fraction:
      // The same two fractions again over a common denominator.
      return 2.6 * n;
  }
  return kWorkLine;
}

// A negative number after an operator is bracketed: 5 − (−5). The brackets hang outside
// the column of digits, so digits stay under digits.
double bracketWidth(double size) {
  return textWidth(Face::Regular, size, "(");
}

// ---- Stacked numbers: right-aligned, the operator apart, a rule, room for the answer ----

struct Stacked {
  bool alignPoints = false;
  double tail = 0;         // widest part from the decimal point
  double numberRight = 0;  // from the cell's left edge
  double ruleLeft = 0;     // from the cell's left edge
  double ruleRight = 0;    // past a closing bracket
};

constexpr double kStackedFirst = 1.5;  // baseline of the top number, of the numeral size

Cell stackedCell(Problems problems, const Measures& m, Stacked& s) {
  const double n = m.numeral;
  double operandHead = 0, answerHead = 0;
  bool bracketed = false;
  for (const ProblemContent& p : problems) {
    s.alignPoints = p.op == ProblemOperator::Plus || p.op == ProblemOperator::Minus;
    for (const std::string* number : {&p.first.text, &p.second.text, &p.answer.text}) {
      const double tail = s.alignPoints ? tailWidth(n, *number) : 0;
      s.tail = std::max(s.tail, tail);
      const bool answer = number == &p.answer.text;
      const double opening = number == &p.second.text && negative(*number) ? bracketWidth(n) : 0;
      const double written = std::min(n, kWrittenDigits);
      const double width =
          answer ? numberWidth(written, *number) - (s.alignPoints ? tailWidth(written, *number) : 0)
                 : numberWidth(n, *number) + opening - tail;
      double& widest = answer ? answerHead : operandHead;
      widest = std::max(widest, width);
    }
    bracketed = bracketed || negative(p.second.text);
  }
  const ProblemOperator op = problems.empty() ? ProblemOperator::Plus : problems.front().op;
  // The numbers stand close to their problem number; a product wider than them is written
  // under the rule, which reaches left past the operator, under the problem number, for it.
  const double head =
      std::max(m.labelWidth + operatorWidth(op, n) + 0.5 * n + operandHead, answerHead + 0.2 * n);
  s.numberRight = head + s.tail;
  s.ruleLeft = std::min(m.labelWidth, head - answerHead - 0.2 * n);
  s.ruleRight = s.numberRight + (bracketed ? bracketWidth(n) : 0);
  return {s.ruleRight, kStackedFirst * n - kAscent * n,
          (kStackedFirst + 1.75) * n + kRuleWidth / 2};
}

void drawStacked(ClassroomPage& page, const Measures& m, const Stacked& s, const ProblemContent& p,
                 std::size_t index, double x, double y) {
  const double n = m.numeral;
  const double first = y + kStackedFirst * n;  // room for carried digits above
  const double second = first + 1.3 * n;
  const double right = x + s.numberRight;
  const auto padded = [&](const std::string& number) {
    return right - (s.alignPoints ? s.tail - tailWidth(n, number) : 0);
  };
  put(page, Face::Bold, m.labelSize, x, first, label(index));
  putNumberRight(page, n, padded(p.first.text), first, p.first.text);
  putOperator(page, p.op, n, x + m.labelWidth, second);
  const double secondRight = padded(p.second.text);
  if (negative(p.second.text)) {
    const double left = secondRight - numberWidth(n, p.second.text);
    put(page, Face::Regular, n, left - bracketWidth(n), second, "(");
    putNumber(page, n, left, second, p.second.text);
    put(page, Face::Regular, n, secondRight, second, ")");
  } else {
    putNumberRight(page, n, secondRight, second, p.second.text);
  }
  line(page, x + s.ruleLeft, second + 0.45 * n, x + s.ruleRight, second + 0.45 * n, kRuleWidth);
}

// ---- Long division, as each country's pupils write it ----

enum class DivisionStyle {
  Bracket,  // 12 ) 4015, the quotient over the bar (en)
  Row,      // 4015 : 12 = , the quotient after "=" and the working under the dividend (de)
  Potence,  // 4015 | 12 behind a corner, the quotient under the divisor (fr, es)
};

DivisionStyle divisionStyle() {
  switch (lang()) {
    case Language::German:
      return DivisionStyle::Row;
    case Language::French:
    case Language::Spanish:
      return DivisionStyle::Potence;
    case Language::English:
      break;
  }
  return DivisionStyle::Bracket;
}

// The bracket: the divisor, a bracket joined to the bar, the dividend under it.

// Every measure is from the cell's left edge.
struct Division {
  DivisionStyle style = DivisionStyle::Bracket;
  double divisorRight = 0;  // bracket
  double bracket = 0;
  double dividendLeft = 0;
  double barRight = 0;       // where the bar (the row's answer line) ends
  double dividendRight = 0;  // row, potence
  double colonLeft = 0;      // row
  double divisorLeft = 0;    // row, potence
  double space = 0;          // row: between the numbers and the signs
  double corner = 0;         // potence: the upright between dividend and divisor
};

constexpr double kBracketBulge = 0.28;  // of the numeral size
constexpr double kDivisionBar = 1.25;   // the quotient is written above it

Cell bracketCell(Problems problems, const Measures& m, Division& d) {
  const double n = m.numeral;
  double divisor = 0, room = 0;
  for (const ProblemContent& p : problems) {
    divisor = std::max(divisor, numberWidth(n, p.second.text));
    // The quotient stands over the dividend, digit over digit; what reaches past it (over the
    // zeros a pupil writes on) and a remainder are in the pupil's own hand, past the bar's end.
    const double dividend = numberWidth(n, ungrouped(p.first.text));
    const double quotient = numberWidth(n, ungrouped(p.answer.text));
    const double past = std::max(0.0, quotient - dividend) * std::min(1.0, kWrittenDigits / n);
    const std::string remainder = remainderText(p.remainder);
    const double after =
        remainder.empty() ? 0 : textWidth(Face::Regular, kWrittenDigits, " " + remainder);
    room = std::max({room, dividend + past, std::min(quotient, dividend) + past + after});
  }
  d.divisorRight = m.labelWidth + divisor;
  // Clear of a divisor's last digit, where the bracket bulges towards it.
  d.bracket = d.divisorRight + 0.4 * n;
  d.dividendLeft = d.bracket + (kBracketBulge + 0.22) * n;
  d.barRight = d.dividendLeft + room + 0.1 * n;
  return {d.barRight, kDivisionBar * n - kRuleWidth / 2, (kDivisionBar + 1.5) * n + kRuleWidth / 2};
}

void drawBracket(ClassroomPage& page, const Measures& m, const Division& d, const ProblemContent& p,
                 std::size_t index, double x, double y) {
  const double n = m.numeral;
  const double bar = y + kDivisionBar * n;
  const double dividend = bar + 1.2 * n;
  put(page, Face::Bold, m.labelSize, x, dividend, label(index));
  putNumberRight(page, n, x + d.divisorRight, dividend, p.second.text);
  putNumber(page, n, x + d.dividendLeft, dividend, ungrouped(p.first.text));
  line(page, x + d.bracket, bar, x + d.barRight, bar, kRuleWidth);
  // The bracket curves down from the bar's left end, drawn as short straight pieces.
  const double depth = dividend + 0.3 * n - bar;
  constexpr int kPieces = 8;
  for (int k = 0; k < kPieces; ++k) {
    const auto at = [&](int step) {
      const double t = static_cast<double>(step) / kPieces;
      return std::pair{x + d.bracket + kBracketBulge * n * std::sin(std::numbers::pi * t),
                       bar + depth * t};
    };
    const auto [x1, y1] = at(k);
    const auto [x2, y2] = at(k + 1);
    line(page, x1, y1, x2, y2, kRuleWidth);
  }
}

// A negative divisor after ":" is bracketed, as after any operator: −4015 : (−12) =.
double divisorWidth(double n, const std::string& divisor) {
  return numberWidth(n, divisor) + (negative(divisor) ? 2 * bracketWidth(n) : 0);
}

void putDivisor(ClassroomPage& page, double n, double left, double y, const std::string& divisor) {
  if (!negative(divisor)) {
    putNumber(page, n, left, y, divisor);
    return;
  }
  put(page, Face::Regular, n, left, y, "(");
  putNumber(page, n, left + bracketWidth(n), y, divisor);
  put(page, Face::Regular, n, left + bracketWidth(n) + numberWidth(n, divisor), y, ")");
}

// What a pupil writes as the answer, at handwriting size: the quotient and, in a row, its
// remainder after it.
double writtenAnswerWidth(const ProblemContent& p, bool withRemainder) {
  const double written = textWidth(Face::Regular, kWrittenDigits, styled(ungrouped(p.answer.text)));
  const std::string remainder = withRemainder ? remainderText(p.remainder) : std::string();
  return written +
         (remainder.empty() ? 0 : textWidth(Face::Regular, kWrittenDigits, " " + remainder));
}

// The row: "4015 : 12 =" on one line, the dividends of a page right-aligned so the colons line
// up, "=" right after its divisor as pupils write it, a line after it to write the quotient and
// remainder on, and the working written under the dividend.
constexpr double kRowBaseline = 0.95;  // of the numeral size, from the cell's top

Cell rowCell(Problems problems, const Measures& m, Division& d) {
  const double n = m.numeral;
  double dividend = 0, divisor = 0, answer = 0;
  for (const ProblemContent& p : problems) {
    dividend = std::max(dividend, numberWidth(n, ungrouped(p.first.text)));
    divisor = std::max(divisor, divisorWidth(n, p.second.text));
    answer = std::max(answer, writtenAnswerWidth(p, true));
  }
  d.space = 0.3 * n;
  d.dividendRight = m.labelWidth + dividend;
  d.colonLeft = d.dividendRight + d.space;
  d.divisorLeft = d.colonLeft + textWidth(Face::Regular, n, ":") + d.space;
  d.barRight = d.divisorLeft + divisor + d.space + textWidth(Face::Regular, n, "=") + d.space +
               answer + d.space;
  return {d.barRight, (kRowBaseline - kAscent) * n, (kRowBaseline + kDescent) * n};
}

void drawRow(ClassroomPage& page, const Measures& m, const Division& d, const ProblemContent& p,
             std::size_t index, double x, double y) {
  const double n = m.numeral;
  const double baseline = y + kRowBaseline * n;
  put(page, Face::Bold, m.labelSize, x, baseline, label(index));
  putNumberRight(page, n, x + d.dividendRight, baseline, ungrouped(p.first.text));
  put(page, Face::Regular, n, x + d.colonLeft, baseline, ":");
  putDivisor(page, n, x + d.divisorLeft, baseline, p.second.text);
  const double equals = x + d.divisorLeft + divisorWidth(n, p.second.text) + d.space;
  put(page, Face::Regular, n, equals, baseline, "=");
  const double answer = equals + textWidth(Face::Regular, n, "=") + d.space;
  line(page, answer, baseline + 0.2 * n, x + d.barRight, baseline + 0.2 * n, kHairline);
}

// The potence: the dividend, then an upright, the divisor right of it over a bar, and the
// corner under the bar where the quotient is written; the working goes under the dividend,
// left of the upright, and the remainder is its last line.
constexpr double kPotenceBaseline = 1.0;  // of the numeral size, from the cell's top
constexpr double kPotenceTop = 0.15;      // where the upright starts
constexpr double kQuotientRoom = 1.45;    // under the bar, for the quotient's line

Cell potenceCell(Problems problems, const Measures& m, Division& d) {
  const double n = m.numeral;
  double dividend = 0, corner = 0;
  for (const ProblemContent& p : problems) {
    dividend = std::max(dividend, numberWidth(n, ungrouped(p.first.text)));
    corner = std::max({corner, numberWidth(n, p.second.text), writtenAnswerWidth(p, false)});
  }
  d.dividendRight = m.labelWidth + dividend;
  d.corner = d.dividendRight + 0.45 * n;
  d.divisorLeft = d.corner + 0.4 * n;
  d.barRight = d.divisorLeft + corner + 0.5 * n;
  const double bar = (kPotenceBaseline + 0.35) * n;
  return {d.barRight, kPotenceTop * n - kRuleWidth / 2, bar + kQuotientRoom * n + kRuleWidth / 2};
}

void drawPotence(ClassroomPage& page, const Measures& m, const Division& d, const ProblemContent& p,
                 std::size_t index, double x, double y) {
  const double n = m.numeral;
  const double baseline = y + kPotenceBaseline * n;
  const double bar = baseline + 0.35 * n;
  put(page, Face::Bold, m.labelSize, x, baseline, label(index));
  putNumberRight(page, n, x + d.dividendRight, baseline, ungrouped(p.first.text));
  putNumber(page, n, x + d.divisorLeft, baseline, p.second.text);
  line(page, x + d.corner, y + kPotenceTop * n, x + d.corner, bar + kQuotientRoom * n, kRuleWidth);
  line(page, x + d.corner, bar, x + d.barRight, bar, kRuleWidth);
}

Cell divisionCell(Problems problems, const Measures& m, Division& d) {
  d.style = divisionStyle();
  switch (d.style) {
    case DivisionStyle::Row:
      return rowCell(problems, m, d);
    case DivisionStyle::Potence:
      return potenceCell(problems, m, d);
    case DivisionStyle::Bracket:
      break;
  }
  return bracketCell(problems, m, d);
}

void drawDivision(ClassroomPage& page, const Measures& m, const Division& d,
                  const ProblemContent& p, std::size_t index, double x, double y) {
  switch (d.style) {
    case DivisionStyle::Row:
      return drawRow(page, m, d, p, index, x, y);
    case DivisionStyle::Potence:
      return drawPotence(page, m, d, p, index, x, y);
    case DivisionStyle::Bracket:
      break;
  }
  drawBracket(page, m, d, p, index, x, y);
}

// ---- Fractions: drawn bars, the operator between, "=" and room to write ----

struct Fractions {
  double bar = 0;  // width of each fraction bar
  double secondLeft = 0;
  double equalsLeft = 0;
};

Cell fractionCell(Problems problems, const Measures& m, Fractions& f) {
  const double n = m.numeral;
  double widest = 0, answer = 0;
  for (const ProblemContent& p : problems) {
    for (const Quantity* q : {&p.first, &p.second}) {
      widest = std::max({widest, numberWidth(n, q->text), numberWidth(n, q->denominator)});
    }
    answer =
        std::max({answer, numberWidth(n, p.answer.text), numberWidth(n, p.answer.denominator)});
  }
  const ProblemOperator op = problems.empty() ? ProblemOperator::Plus : problems.front().op;
  f.bar = widest + 0.4 * n;
  f.secondLeft = m.labelWidth + f.bar + 0.35 * n + operatorWidth(op, n) + 0.35 * n;
  f.equalsLeft = f.secondLeft + f.bar + 0.35 * n;
  const double width = f.equalsLeft + textWidth(Face::Regular, n, "=") + 0.35 * n +
                       std::max(answer + 0.3 * n, 1.8 * n);
  return {width, 0.9 * n - kAscent * n, 2.2 * n + kDescent * n};
}

void putFraction(ClassroomPage& page, double size, double left, double width, double numerator,
                 const Quantity& q) {
  const double bar = numerator + 0.3 * size;
  putCentred(page, size, left + width / 2, numerator, q.text);
  putCentred(page, size, left + width / 2, bar + 1.0 * size, q.denominator);
  line(page, left, bar, left + width, bar, size < 14 ? kHairline + 0.2 : kRuleWidth);
}

void drawFraction(ClassroomPage& page, const Measures& m, const Fractions& f,
                  const ProblemContent& p, std::size_t index, double x, double y) {
  const double n = m.numeral;
  const double numerator = y + 0.9 * n;
  const double middle = numerator + 0.3 * n + 0.3 * n;  // baseline that centres + and = on the bars
  put(page, Face::Bold, m.labelSize, x, middle, label(index));
  putFraction(page, n, x + m.labelWidth, f.bar, numerator, p.first);
  putOperator(page, p.op, n, x + m.labelWidth + f.bar + 0.35 * n, middle);
  putFraction(page, n, x + f.secondLeft, f.bar, numerator, p.second);
  put(page, Face::Regular, n, x + f.equalsLeft, middle, "=");
}

// ---- Headers ----

std::string sheetLabel(const SheetContent& content) {
  return filled(tr(lang(), "Sheet {0}"), {content.sheetNumber});
}

std::string pageOf(int page, int pages) {
  // TRANSLATORS: in a worksheet's header when it takes several pages.
  return filled(tr(lang(), "page {0} of {1}"), {std::to_string(page), std::to_string(pages)});
}

// Every title a family gives its sheets, so that each is in the catalogue.
[[maybe_unused]] constexpr const char* kTitles[] = {
    N_("Addition of whole numbers"),
    N_("Subtraction of whole numbers"),
    N_("Multiplication of whole numbers"),
    N_("Division of whole numbers"),
    N_("Addition of integers"),
    N_("Subtraction of integers"),
    N_("Multiplication of integers"),
    N_("Division of integers"),
    N_("Addition of decimals"),
    N_("Subtraction of decimals"),
    N_("Multiplication of decimals"),
    N_("Division of decimals"),
    N_("Addition of fractions"),
    N_("Subtraction of fractions"),
    N_("Multiplication of fractions"),
    N_("Division of fractions"),
};

std::string titleOf(const SheetContent& content) {
  return tr(lang(), content.title.c_str());
}

// What the pupil is asked to do, under the title: the kind of number shows in the problems
// themselves (signs, points, fraction bars, remainders).
std::string instructions(const SheetContent& content) {
  if (content.problems.empty()) return {};
  const ProblemContent& first = content.problems.front();
  const auto any = [&](auto&& test) {
    return std::any_of(content.problems.begin(), content.problems.end(), test);
  };
  const bool points = any([](const ProblemContent& p) {
    return p.first.text.find('.') != std::string::npos ||
           p.second.text.find('.') != std::string::npos;
  });
  const bool signs = any([](const ProblemContent& p) {
    return negative(p.first.text) || negative(p.second.text) || negative(p.answer.text);
  });
  const Language l = lang();
  switch (first.layout) {
    case ProblemLayout::Fraction:
      return tr(l, "Write each answer in lowest terms.");
    case ProblemLayout::LongDivision: {
      if (!points) {
        // TRANSLATORS: how to write a remainder in the division layout of your country (the
        // row "4015 : 12 = 334 R 7", or the corner where the remainder is the last line of the
        // working); the answer key writes it after the word given for "R".
        const std::string remainder = tr(l, "Write the remainder after R.");
        return signs ? remainder + " " + tr(l, "A remainder is never negative.") : remainder;
      }
      std::size_t places = 0;
      for (const ProblemContent& p : content.problems) {
        const auto point = p.answer.text.find('.');
        if (point != std::string::npos) places = std::max(places, p.answer.text.size() - point - 1);
      }
      return places == 0 ? tr(l, "Give each quotient as a whole number.")
                         : filled(trn(l, "Give each quotient to {0} decimal place.",
                                      "Give each quotient to {0} decimal places.", places),
                                  {std::to_string(places)});
    }
    case ProblemLayout::Stacked:
      break;
  }
  std::string todo;
  switch (first.op) {
    case ProblemOperator::Plus:
      todo = tr(l, "Find each sum.");
      if (points) todo += " " + tr(l, "Keep the decimal points in a line.");
      break;
    case ProblemOperator::Minus:
      todo = tr(l, "Take the bottom number from the top one.");
      if (points) todo += " " + tr(l, "Keep the decimal points in a line.");
      break;
    case ProblemOperator::Times:
      todo = points ? tr(l, "Find each product, then count decimal places to place its point.")
                    : tr(l, "Find each product.");
      break;
    case ProblemOperator::Divide:
      return {};
  }
  return signs ? todo + " " + tr(l, "Mind the signs.") : todo;
}

// How sure the sheet may be of its digit counts. The faithful draw gives numbers below the
// power of ten, so a "4-digit" number may have fewer digits: its settings say "up to". A sheet
// drawn with exact digits says "exactly". This is the one place where that word is chosen.
std::string digitsText(int digits, bool exact) {
  const auto n = static_cast<unsigned long>(digits);
  return filled(exact ? trn(lang(), "exactly {0} digit", "exactly {0} digits", n)
                      : trn(lang(), "up to {0} digit", "up to {0} digits", n),
                {std::to_string(digits)});
}

std::string capitalised(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// The sheet's settings as a teacher says them: "Up to 4 digits divided by up to 2 digits
// before the point, 2 decimal places, 99 problems". Settings in any other form are shown as
// they are in English, and left out in another language, which they are not written in.
std::string teacherSettings(const SheetContent& content) {
  const Language l = lang();
  const std::string& text = content.settings;
  int places = -1, firstDigits = 0, secondDigits = 0, count = 0;
  int used = 0;
  char denominators[32] = {}, numerators[32] = {};
  std::string words;
  if (std::sscanf(text.c_str(),
                  "denominators below %31[0-9,], numerators below %31[0-9,], %d problems%n",
                  denominators, numerators, &count, &used) == 3 &&
      static_cast<std::size_t>(used) == text.size()) {
    words = filled(tr(l, "denominators below {0}, numerators below {1}"),
                   {styled(denominators), styled(numerators)});
  } else {
    used = 0;
    if (std::sscanf(text.c_str(), "%d decimal places, %d and %d digits, %d problems%n", &places,
                    &firstDigits, &secondDigits, &count, &used) != 4) {
      places = -1;
      used = 0;
      if (std::sscanf(text.c_str(), "%d and %d digits, %d problems%n", &firstDigits, &secondDigits,
                      &count, &used) != 3) {
        used = 0;
      }
    }
    if (used == 0 || static_cast<std::size_t>(used) != text.size()) {
      return l == Language::English ? capitalised(text) : std::string();
    }
    const ProblemOperator op =
        content.problems.empty() ? ProblemOperator::Plus : content.problems.front().op;
    // TRANSLATORS: {0} and {1} are "up to 4 digits" (or "exactly 4 digits") and "up to 2 digits".
    const char* joint = op == ProblemOperator::Times    ? N_("{0} times {1}")
                        : op == ProblemOperator::Divide ? N_("{0} divided by {1}")
                        : op == ProblemOperator::Minus  ? N_("{0} minus {1}")
                                                        : N_("{0} plus {1}");
    words = filled(tr(l, joint), {digitsText(firstDigits, content.exactDigits),
                                  digitsText(secondDigits, content.exactDigits)});
    if (places >= 0) {
      words = filled(
          trn(l, "{0} before the point, {1} decimal place",
              "{0} before the point, {1} decimal places", static_cast<unsigned long>(places)),
          {words, std::to_string(places)});
    }
  }
  words = filled(trn(l, "{0}, {1} problem", "{0}, {1} problems", static_cast<unsigned long>(count)),
                 {words, std::to_string(count)});
  return capitalised(words);
}

// Where the problems start, below the first page's header and below every later page's.
constexpr double kFirstTop = kMarginPt + 126;
constexpr double kLaterTop = kMarginPt + 30;

// The first worksheet page: site, title, what to do, settings, sheet number and page, Name
// and Date to write on.
void firstHeader(ClassroomPage& page, const SheetContent& content, const Measures& m, int pages) {
  const double top = kMarginPt;
  if (!content.siteText.empty())
    put(page, Face::Regular, 10, m.areaLeft, top + 9, content.siteText);
  putRight(page, Face::Bold, 16, m.areaRight, top + 12, sheetLabel(content));
  if (pages > 1) putRight(page, Face::Regular, 10, m.areaRight, top + 28, pageOf(1, pages));
  put(page, Face::Bold, 20, m.areaLeft, top + 40, titleOf(content));
  const std::string todo = instructions(content);
  if (!todo.empty()) {
    // A translation longer than the line is set smaller rather than past the margin.
    const double fit = (m.areaRight - m.areaLeft) / textWidth(Face::Regular, 1, todo);
    put(page, Face::Regular, std::min(13.0, fit), m.areaLeft, top + 60, todo);
  }
  const std::string settings = teacherSettings(content);
  if (!settings.empty()) put(page, Face::Regular, 9, m.areaLeft, top + 76, settings);
  const double write = top + 100;
  const double split = m.areaLeft + 0.62 * (m.areaRight - m.areaLeft);
  // TRANSLATORS: Name and Date, each before a line a pupil writes on.
  const std::string name = tr(lang(), "Name");
  const std::string date = tr(lang(), "Date");
  put(page, Face::Regular, 12, m.areaLeft, write, name);
  line(page, m.areaLeft + textWidth(Face::Regular, 12, name) + 6, write + 3, split - 18, write + 3,
       kHairline);
  put(page, Face::Regular, 12, split, write, date);
  line(page, split + textWidth(Face::Regular, 12, date) + 6, write + 3, m.areaRight, write + 3,
       kHairline);
  line(page, m.areaLeft, top + 114, m.areaRight, top + 114, kHairline);
}

// Every later page: which sheet, which page.
void shortHeader(ClassroomPage& page, const Measures& m, const std::string& left,
                 const std::string& right) {
  const double top = kMarginPt;
  put(page, Face::Bold, 11, m.areaLeft, top + 10, left);
  putRight(page, Face::Regular, 10, m.areaRight, top + 10, right);
  line(page, m.areaLeft, top + 16, m.areaRight, top + 16, kHairline);
}

// ---- Pages of problems ----

int fitting(double room, double item, double gap) {
  return std::max(1, static_cast<int>(std::floor((room + gap) / (item + gap))));
}

// How a page's problems are drawn: measured over that page's own problems, so one wide
// problem widens only its own page.
struct Shape {
  ProblemLayout layout = ProblemLayout::Stacked;
  Stacked stacked;
  Division division;
  Fractions fractions;
  Cell cell;
};

Shape shapeOf(Problems problems, const Measures& m) {
  Shape shape;
  shape.layout = problems.empty() ? ProblemLayout::Stacked : problems.front().layout;
  switch (shape.layout) {
    case ProblemLayout::Stacked:
      shape.cell = stackedCell(problems, m, shape.stacked);
      break;
    case ProblemLayout::LongDivision:
      shape.cell = divisionCell(problems, m, shape.division);
      break;
    case ProblemLayout::Fraction:
      shape.cell = fractionCell(problems, m, shape.fractions);
      break;
  }
  return shape;
}

// Rows of problems go down a page with the same room after each, the last one included, so
// every row gets as much room to work as every other. The room must hold the working of the
// row that needs most, and above the next row its carries or quotient.
double roomAfterRows(const Cell& cell, double top, double bottom, std::size_t rows) {
  const auto k = static_cast<double>(rows);
  return (bottom - top - k * cell.bottom + (k - 1) * cell.top) / k;
}

// Each row's working room, the problems taken `cols` to a row.
std::vector<double> rowNeeds(Problems problems, int cols, double numeral) {
  std::vector<double> needs;
  for (std::size_t k = 0; k < problems.size(); ++k) {
    if (k % static_cast<std::size_t>(cols) == 0) needs.push_back(0);
    needs.back() = std::max(needs.back(), workRoom(problems[k], numeral));
  }
  return needs;
}

struct PagePlan {
  std::size_t first = 0;  // the page's first problem
  std::size_t count = 0;
  int cols = 1;
  Shape shape;
};

struct Planner {
  Problems problems;
  const Measures& m;
  int mostCols = 5;
  double colGap = 0;

  bool fitsDown(Problems page, int cols, double top, double cellTop, double cellBottom) const {
    const std::vector<double> needs = rowNeeds(page, cols, m.numeral);
    const double most = *std::max_element(needs.begin(), needs.end());
    const Cell cell{0, cellTop, cellBottom};
    return roomAfterRows(cell, top, m.areaBottom, needs.size()) >= most + cellTop;
  }

  // The page from problem `first` on: as many of its problems as fit, at most `limit`, in
  // the most columns that they allow across, each row with the room it needs.
  PagePlan page(std::size_t first, double top, std::size_t limit) const {
    const Problems rest = problems.subspan(first);
    const Cell any = shapeOf(rest.first(1), m).cell;  // top and bottom are the layout's
    PagePlan best;
    for (int cols = std::min<int>(mostCols, static_cast<int>(rest.size())); cols >= 1; --cols) {
      const auto step = static_cast<std::size_t>(cols);
      std::size_t count = std::min(step, rest.size());
      while (count < rest.size() && fitsDown(rest.first(std::min(count + step, rest.size())), cols,
                                             top, any.top, any.bottom)) {
        count = std::min(count + step, rest.size());
      }
      // Whole rows only: a short row is for the sheet's last page.
      count = std::min(count, (std::max(limit, std::size_t{1}) + step - 1) / step * step);
      // A problem too wide for these columns waits for the next page.
      while (true) {
        // As few columns as give the same number of rows, so the last row is as full as
        // the others can make it: twelve problems in rows of four, not five, five and two.
        const std::size_t rows = (count + step - 1) / step;
        int used = static_cast<int>((count + rows - 1) / rows);
        if (used != cols && !fitsDown(rest.first(count), used, top, any.top, any.bottom)) {
          used = cols;
        }
        Shape shape = shapeOf(rest.first(count), m);
        // Stacked numbers end at their last digit, so their columns stand further apart; the
        // other layouts end in room left to write in.
        const double gap = (shape.layout == ProblemLayout::Stacked ? 1.6 : 1) * colGap;
        if (used == 1 || used * shape.cell.width + (used - 1) * gap <= m.columnsWidth) {
          // Enough problems in the most columns: the first found, as columns go down.
          if (std::min(count, limit) > std::min(best.count, limit)) {
            best = {first, count, used, std::move(shape)};
          }
          break;
        }
        if (count <= step) break;
        count -= (count - 1) % step + 1;  // the last row
      }
    }
    return best;
  }
};

// As few pages as the problems need, shared evenly between them where they fit, so that no
// last page holds a lone row.
std::vector<PagePlan> planPages(const Planner& planner, double firstTop, double laterTop) {
  const std::size_t total = planner.problems.size();
  // Pages from problem `next` on, each with at most `limit(page number, next)` problems.
  const auto plan = [&](auto&& limit) {
    std::vector<PagePlan> plans;
    for (std::size_t next = 0; next < total;) {
      plans.push_back(
          planner.page(next, plans.empty() ? firstTop : laterTop, limit(plans.size(), next)));
      next += plans.back().count;
    }
    return plans;
  };
  const std::vector<PagePlan> greedy = plan([&](std::size_t, std::size_t) { return total; });
  const std::size_t pages = greedy.size();
  if (pages < 2) return greedy;
  // The last `shared` pages share what they hold evenly, the pages before them hold all
  // they can; the most pages that can share do.
  const auto balanced = [&](const std::vector<PagePlan>& plans) {
    return plans.size() == pages && 2 * plans.back().count >= plans[pages - 2].count;
  };
  for (std::size_t shared = pages; shared >= 2; --shared) {
    std::vector<PagePlan> even = plan([&](std::size_t page, std::size_t next) {
      if (page + shared < pages) return total;
      const std::size_t left = page < pages ? pages - page : 1;
      return (total - next + left - 1) / left;
    });
    if (balanced(even)) return even;
  }
  return greedy;
}

void drawProblem(ClassroomPage& page, const Measures& m, const Shape& shape,
                 const ProblemContent& p, std::size_t index, double x, double y) {
  switch (shape.layout) {
    case ProblemLayout::Stacked:
      drawStacked(page, m, shape.stacked, p, index, x, y);
      break;
    case ProblemLayout::LongDivision:
      drawDivision(page, m, shape.division, p, index, x, y);
      break;
    case ProblemLayout::Fraction:
      drawFraction(page, m, shape.fractions, p, index, x, y);
      break;
  }
}

void layOutProblems(ClassroomBook& book, const SheetContent& content,
                    const ClassroomOptions& options, const Measures& m) {
  // Columns spread over the width, so this is the least gap, between the widest problems
  // only: a problem number stays nearer its own problem than the one before.
  const Planner planner{content.problems, m, options.large ? 4 : 5, 0.5 * m.numeral};
  std::vector<PagePlan> plans = planPages(planner, kFirstTop, kLaterTop);
  if (plans.empty()) plans.push_back({});
  const int pages = static_cast<int>(plans.size());
  const double areaWidth = m.areaRight - m.areaLeft;
  for (int number = 0; number < pages; ++number) {
    const PagePlan& plan = plans[static_cast<std::size_t>(number)];
    ClassroomPage page;
    if (number == 0) {
      firstHeader(page, content, m, pages);
    } else {
      shortHeader(page, m, sheetLabel(content) + "  " + titleOf(content),
                  pageOf(number + 1, pages));
    }
    const double top = number == 0 ? kFirstTop : kLaterTop;
    const Cell& cell = plan.shape.cell;
    const std::size_t rows = (plan.count + static_cast<std::size_t>(plan.cols) - 1) /
                             static_cast<std::size_t>(plan.cols);
    // The page's spare height shared out: the same room after every row.
    const double rowStep = cell.bottom - cell.top +
                           roomAfterRows(cell, top, m.areaBottom, std::max<std::size_t>(rows, 1));
    const double colStep =
        plan.cols > 1 ? std::max(0.0, (areaWidth - cell.width) / (plan.cols - 1)) : 0;
    for (std::size_t k = 0; k < plan.count; ++k) {
      const auto row = static_cast<double>(k / static_cast<std::size_t>(plan.cols));
      const auto col = static_cast<double>(k % static_cast<std::size_t>(plan.cols));
      const std::size_t index = plan.first + k;
      drawProblem(page, m, plan.shape, content.problems[index], index, m.areaLeft + col * colStep,
                  top + row * rowStep);
    }
    book.pages.push_back(std::move(page));
  }
  book.worksheetPages = pages;
}

// ---- The answer key: every answer beside its number, in columns ----

constexpr double kKeySize = 12;
constexpr double kKeyFractionSize = 11;
constexpr double kKeyLabelGap = 0.7 * kKeySize;  // keeps "23." apart from a right-aligned "18,416"

// Where the key's answers line up: whole answers on their last digit, decimals on their
// point, remainders in a column of their own, so a teacher compares place with place.
struct KeyColumns {
  double head = 0;       // widest part before the decimal point
  double tail = 0;       // widest part from it
  double remainder = 0;  // widest "R 3", with its gap
  double fraction = 0;   // widest stacked fraction's bar
  bool mixed = false;    // some answer is followed by its mixed number
  double width() const { return std::max(head + tail + remainder, fraction); }
};

// A whole-number fraction answer is written as the whole number it is: 6, not 6 over 1.
bool wholeFraction(const ProblemContent& p) {
  return p.layout == ProblemLayout::Fraction && p.answer.denominator == "1";
}

// An answer as pupils write it: a quotient as it stands over the bracket, without separators.
std::string keyAnswer(const ProblemContent& p) {
  return p.layout == ProblemLayout::LongDivision ? ungrouped(p.answer.text) : p.answer.text;
}

// A key fraction's bar: its wider number and a little more.
double keyBar(const Quantity& q) {
  return std::max(numberWidth(kKeyFractionSize, q.text),
                  numberWidth(kKeyFractionSize, q.denominator)) +
         0.3 * kKeyFractionSize;
}

// An improper answer's mixed number after its fraction: " = 1 5/12" (or " = 2").
double mixedWidth(const ProblemContent& p) {
  if (p.mixedWhole.empty()) return 0;
  const double f = kKeyFractionSize;
  const double fraction = p.mixedFraction.text.empty() ? 0 : 0.2 * f + keyBar(p.mixedFraction);
  return 0.3 * f + textWidth(Face::Regular, f, "=") + 0.3 * f + numberWidth(f, p.mixedWhole) +
         fraction;
}

KeyColumns keyColumns(const SheetContent& content) {
  KeyColumns c;
  for (const ProblemContent& p : content.problems) {
    if (wholeFraction(p)) {
      c.fraction = std::max(c.fraction,
                            numberWidth(kKeyFractionSize, p.answer.text) + 0.3 * kKeyFractionSize);
      continue;
    }
    if (p.layout == ProblemLayout::Fraction) {
      c.fraction = std::max(c.fraction, keyBar(p.answer) + mixedWidth(p));
      c.mixed = c.mixed || !p.mixedWhole.empty();
      continue;
    }
    const std::string answer = keyAnswer(p);
    const double tail = tailWidth(kKeySize, answer);
    c.tail = std::max(c.tail, tail);
    c.head = std::max(c.head, numberWidth(kKeySize, answer) - tail);
    if (!remainderText(p.remainder).empty()) {
      c.remainder = std::max(c.remainder, 0.4 * kKeySize + textWidth(Face::Regular, kKeySize,
                                                                     remainderText(p.remainder)));
    }
  }
  return c;
}

void drawAnswer(ClassroomPage& page, const ProblemContent& p, std::size_t index, double x, double y,
                double labelWidth, const KeyColumns& columns) {
  const double answerLeft = x + labelWidth;
  if (p.layout == ProblemLayout::Fraction) {
    const double f = kKeyFractionSize;
    const double numerator = y + 0.9 * f;
    putRight(page, Face::Bold, kKeySize, answerLeft - kKeyLabelGap, numerator + 0.6 * f,
             label(index));
    if (wholeFraction(p)) {
      putCentred(page, f, answerLeft + columns.fraction / 2, numerator + 0.6 * f, p.answer.text);
      return;
    }
    // Beside mixed numbers each bar is as wide as its own fraction, so the "=" of the
    // answers that have one follows close.
    if (!columns.mixed) {
      putFraction(page, f, answerLeft, columns.fraction, numerator, p.answer);
      return;
    }
    if (p.mixedWhole.empty()) {
      putFraction(page, f, answerLeft, keyBar(p.answer), numerator, p.answer);
      return;
    }
    const double bar = keyBar(p.answer);
    putFraction(page, f, answerLeft, bar, numerator, p.answer);
    const double middle = numerator + 0.6 * f;  // centres "=" and the whole part on the bar
    double at = answerLeft + bar + 0.3 * f;
    put(page, Face::Regular, f, at, middle, "=");
    at += textWidth(Face::Regular, f, "=") + 0.3 * f;
    putNumber(page, f, at, middle, p.mixedWhole);
    if (!p.mixedFraction.text.empty()) {
      at += numberWidth(f, p.mixedWhole) + 0.2 * f;
      putFraction(page, f, at, keyBar(p.mixedFraction), numerator, p.mixedFraction);
    }
    return;
  }
  const double baseline = y + 0.9 * kKeySize;
  putRight(page, Face::Bold, kKeySize, answerLeft - kKeyLabelGap, baseline, label(index));
  const double point = answerLeft + columns.head;
  const std::string answer = keyAnswer(p);
  putNumber(page, kKeySize, point - numberWidth(kKeySize, answer) + tailWidth(kKeySize, answer),
            baseline, answer);
  if (!remainderText(p.remainder).empty()) {
    put(page, Face::Regular, kKeySize, point + columns.tail + 0.4 * kKeySize, baseline,
        remainderText(p.remainder));
  }
}

void layOutKey(ClassroomBook& book, const SheetContent& content, const Measures& m) {
  const bool fractions =
      !content.problems.empty() && content.problems.front().layout == ProblemLayout::Fraction;
  const double labelWidth = textWidth(Face::Bold, kKeySize, lastLabel(content)) + kKeyLabelGap;
  const KeyColumns columns = keyColumns(content);
  const double entry = labelWidth + columns.width();
  const double areaWidth = m.areaRight - m.areaLeft;
  const double top = kMarginPt + 60;
  const int count = static_cast<int>(content.problems.size());
  // Roomy rows and columns where they hold every answer; closer ones where that saves a page
  // (wide products of decimals), so the whole key stays on one page as long as it can.
  double rowHeight = 0, gap = 0;
  int rowsFit = 0, colsFit = 0, pages = 0;
  for (const double closeness : {1.0, 0.8}) {
    const double height = closeness * (fractions ? 2.75 * kKeyFractionSize : 1.65 * kKeySize);
    const double between = closeness * closeness * 2.0 * kKeySize;
    const int down = fitting(m.areaBottom - top, height, 0);
    const int across = fitting(areaWidth, entry, between);
    const int needed = std::max(1, (count + down * across - 1) / (down * across));
    if (pages == 0 || needed < pages) {
      rowHeight = height, gap = between, rowsFit = down, colsFit = across, pages = needed;
    }
  }
  const int perPage = (count + pages - 1) / pages;
  const int cols = std::clamp((perPage + rowsFit - 1) / rowsFit, 1, colsFit);
  const int rows = std::max(1, (perPage + cols - 1) / cols);
  const double colStep = std::min(areaWidth / cols, 2.0 * (entry + gap));
  std::size_t next = 0;
  for (int number = 0; number < pages; ++number) {
    ClassroomPage page;
    put(page, Face::Bold, 18, m.areaLeft, kMarginPt + 20, tr(lang(), "Answer key"));
    putRight(page, Face::Bold, 28, m.areaRight, kMarginPt + 24, sheetLabel(content));
    put(page, Face::Regular, 10, m.areaLeft, kMarginPt + 40, titleOf(content));
    if (pages > 1)
      putRight(page, Face::Regular, 10, m.areaRight, kMarginPt + 40, pageOf(number + 1, pages));
    line(page, m.areaLeft, kMarginPt + 48, m.areaRight, kMarginPt + 48, kHairline);
    // Down each column, then the next: the numbers read in order.
    for (int k = 0; k < rows * cols && next < content.problems.size(); ++k, ++next) {
      const double x = m.areaLeft + (k / rows) * colStep;
      const double y = top + (k % rows) * rowHeight;
      drawAnswer(page, content.problems[next], next, x, y, labelWidth, columns);
    }
    book.pages.push_back(std::move(page));
  }
}

}  // namespace

double textWidth(Face face, double size, std::string_view utf8) {
  if (face == Face::Symbol) {
    double count = 0;
    for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count * kSymbolMinusWidth * size;
  }
  const short* widths = face == Face::Bold ? kBoldWidths : kRegularWidths;
  double total = 0;
  for (char c : winAnsiFromUtf8(utf8)) {
    const auto code = static_cast<unsigned char>(c);
    total += code < 32 ? 0 : widths[code - 32];
  }
  return total * size / 1000.0;
}

Box boxOf(const PlacedText& text) {
  return {text.x, text.y - kAscent * text.size, text.x + textWidth(text.face, text.size, text.text),
          text.y + kDescent * text.size};
}

Box boxOf(const DrawnLine& l) {
  const double half = l.width / 2;
  return {std::min(l.x1, l.x2) - half, std::min(l.y1, l.y2) - half, std::max(l.x1, l.x2) + half,
          std::max(l.y1, l.y2) + half};
}

ClassroomBook layOutClassroom(const SheetContent& content, const ClassroomOptions& options) {
  struct InLanguage {
    Language before = tLanguage;
    ~InLanguage() { tLanguage = before; }
  } const restore;
  tLanguage = options.language;
  const Measures m = measure(content, options);
  ClassroomBook book;
  book.width = m.width;
  book.height = m.height;
  book.margin = kMarginPt - kRuleWidth;  // a line reaches half its width past its ends
  layOutProblems(book, content, options, m);
  layOutKey(book, content, m);
  return book;
}

}  // namespace tabulon
