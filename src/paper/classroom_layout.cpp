#include "paper/classroom_layout.hpp"

#include <algorithm>
#include <cmath>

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

constexpr double kMarginPt = 42.0;  // a little over half an inch on every side
constexpr double kHairline = 0.6;
constexpr double kRuleWidth = 1.2;
const std::string kMinusSign = "\u2212";

// ---- Texts and numbers ----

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
    return kSymbolMinusWidth * size + textWidth(Face::Regular, size, number.substr(1));
  }
  return textWidth(Face::Regular, size, number);
}

// A number from its left edge; a negative one gets a true minus sign against its digits.
void putNumber(ClassroomPage& page, double size, double x, double y, const std::string& number) {
  if (negative(number)) {
    put(page, Face::Symbol, size, x, y, kMinusSign);
    put(page, Face::Regular, size, x + kSymbolMinusWidth * size, y, number.substr(1));
  } else {
    put(page, Face::Regular, size, x, y, number);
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

Face operatorFace(ProblemOperator op) {
  return op == ProblemOperator::Minus ? Face::Symbol : Face::Regular;
}

std::string operatorText(ProblemOperator op) {
  switch (op) {
    case ProblemOperator::Plus:
      return "+";
    case ProblemOperator::Minus:
      return kMinusSign;
    case ProblemOperator::Times:
      return "\u00D7";
    case ProblemOperator::Divide:
      return "\u00F7";
  }
  return "+";
}

double operatorWidth(double size) {
  return textWidth(Face::Regular, size, "+");
}

int digitCount(const std::string& number) {
  return static_cast<int>(
      std::count_if(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// The width of a number from its decimal point on, so sums line up on their points.
double tailWidth(double size, const std::string& number) {
  const auto point = number.find('.');
  return point == std::string::npos ? 0 : textWidth(Face::Regular, size, number.substr(point));
}

// "R 1,298": the key writes a remainder in plain digits, the page groups them as it groups
// every other number.
std::string remainderText(const std::string& remainder) {
  if (remainder.find_first_not_of("0123456789") != std::string::npos) return "R " + remainder;
  std::string grouped;
  for (std::size_t at = 0; at < remainder.size(); ++at) {
    if (at > 0 && (remainder.size() - at) % 3 == 0) grouped += ',';
    grouped += remainder[at];
  }
  return "R " + grouped;
}

std::string label(std::size_t index) {
  return std::to_string(index + 1) + ".";
}

// ---- The sheet's measures ----

struct Measures {
  double width = 0, height = 0;
  double numeral = 0;     // size of the problems' numbers
  double labelSize = 0;   // size of the problem numbers
  double labelWidth = 0;  // room for the widest problem number and its gap
  double areaLeft = 0, areaRight = 0, areaBottom = 0;
};

Measures measure(const SheetContent& content, const ClassroomOptions& options) {
  Measures m;
  m.width = options.paper == PaperSize::A4 ? 595.276 : 612.0;
  m.height = options.paper == PaperSize::A4 ? 841.89 : 792.0;
  m.numeral = options.large ? 24.0 : 18.0;
  m.labelSize = m.numeral * 0.62;
  m.labelWidth =
      textWidth(Face::Bold, m.labelSize, label(content.problems.size())) + 0.45 * m.numeral;
  m.areaLeft = kMarginPt;
  m.areaRight = m.width - kMarginPt;
  m.areaBottom = m.height - kMarginPt;
  return m;
}

// One problem drawn with its top left corner at (x, y).
struct Cell {
  double width = 0;
  double height = 0;
};

// ---- Stacked numbers: right-aligned, the operator apart, a rule, room for the answer ----

struct Stacked {
  bool alignPoints = false;
  double tail = 0;         // widest part from the decimal point
  double numberRight = 0;  // from the cell's left edge
  int workRows = 1;        // rows under the rule
  double ruleLeft = 0;     // from the cell's left edge
};

Cell stackedCell(const SheetContent& content, const Measures& m, Stacked& s) {
  const double n = m.numeral;
  double operandHead = 0, answerHead = 0;
  int secondDigits = 0;
  for (const ProblemContent& p : content.problems) {
    s.alignPoints = p.op == ProblemOperator::Plus || p.op == ProblemOperator::Minus;
    for (const std::string* number : {&p.first.text, &p.second.text, &p.answer.text}) {
      const double tail = s.alignPoints ? tailWidth(n, *number) : 0;
      s.tail = std::max(s.tail, tail);
      double& widest = number == &p.answer.text ? answerHead : operandHead;
      widest = std::max(widest, numberWidth(n, *number) - tail);
    }
    secondDigits = std::max(secondDigits, digitCount(p.second.text));
  }
  const bool times =
      !content.problems.empty() && content.problems.front().op == ProblemOperator::Times;
  // A long multiplication writes one partial product a digit, then their sum.
  s.workRows = times && secondDigits > 1 ? secondDigits + 1 : 1;
  // The numbers stand close to their problem number; a product wider than them is written
  // under the rule, which reaches left past the operator, under the problem number, for it.
  const double head =
      std::max(m.labelWidth + operatorWidth(n) + 0.6 * n + operandHead, answerHead + 0.2 * n);
  s.numberRight = head + s.tail;
  s.ruleLeft = std::min(m.labelWidth, head - answerHead - 0.2 * n);
  // Partial products are written smaller than the printed numbers: their rows are closer.
  return {s.numberRight,
          0.6 * n + 0.9 * n + 1.3 * n + 0.45 * n + 1.35 * n + (s.workRows - 1) * 1.1 * n};
}

void drawStacked(ClassroomPage& page, const Measures& m, const Stacked& s, const ProblemContent& p,
                 std::size_t index, double x, double y) {
  const double n = m.numeral;
  const double first = y + 0.6 * n + 0.9 * n;  // room for carried digits above
  const double second = first + 1.3 * n;
  const double right = x + s.numberRight;
  const auto padded = [&](const std::string& number) {
    return right - (s.alignPoints ? s.tail - tailWidth(n, number) : 0);
  };
  put(page, Face::Bold, m.labelSize, x, first, label(index));
  putNumberRight(page, n, padded(p.first.text), first, p.first.text);
  const double opLeft = x + m.labelWidth;
  put(page, operatorFace(p.op), n, opLeft, second, operatorText(p.op));
  putNumberRight(page, n, padded(p.second.text), second, p.second.text);
  line(page, x + s.ruleLeft, second + 0.45 * n, right, second + 0.45 * n, kRuleWidth);
}

// ---- Long division: the divisor, a bracket joined to the bar, the dividend under it ----

struct Division {
  double divisorRight = 0;  // from the cell's left edge
  double bracket = 0;
  double dividendLeft = 0;
  double barRight = 0;
  int workRows = 2;
};

constexpr double kBracketBulge = 0.28;  // of the numeral size

Cell divisionCell(const SheetContent& content, const Measures& m, Division& d) {
  const double n = m.numeral;
  double divisor = 0, room = 0;
  int quotientDigits = 1;
  for (const ProblemContent& p : content.problems) {
    divisor = std::max(divisor, numberWidth(n, p.second.text));
    const double remainder =
        p.remainder.empty() ? 0 : textWidth(Face::Regular, n, " " + remainderText(p.remainder));
    room =
        std::max({room, numberWidth(n, p.first.text), numberWidth(n, p.answer.text) + remainder});
    quotientDigits = std::max(quotientDigits, digitCount(p.answer.text));
  }
  // Each digit of the quotient takes a product and a difference; past two and a half steps
  // the page would hold too few problems, and pupils write smaller anyway.
  d.workRows = std::clamp(2 * quotientDigits, 2, 5);
  d.divisorRight = m.labelWidth + divisor;
  d.bracket = d.divisorRight + 0.3 * n;
  d.dividendLeft = d.bracket + (kBracketBulge + 0.3) * n;
  d.barRight = d.dividendLeft + room + 0.3 * n;
  return {d.barRight, 0.9 * n + 0.35 * n + 1.2 * n + 0.3 * n + d.workRows * 1.1 * n};
}

void drawDivision(ClassroomPage& page, const Measures& m, const Division& d,
                  const ProblemContent& p, std::size_t index, double x, double y) {
  const double n = m.numeral;
  const double bar = y + 0.9 * n + 0.35 * n;  // the quotient is written above it
  const double dividend = bar + 1.2 * n;
  put(page, Face::Bold, m.labelSize, x, dividend, label(index));
  putNumberRight(page, n, x + d.divisorRight, dividend, p.second.text);
  putNumber(page, n, x + d.dividendLeft, dividend, p.first.text);
  line(page, x + d.bracket, bar, x + d.barRight, bar, kRuleWidth);
  // The bracket curves down from the bar's left end, drawn as short straight pieces.
  const double depth = dividend + 0.3 * n - bar;
  constexpr int kPieces = 8;
  for (int k = 0; k < kPieces; ++k) {
    const auto at = [&](int step) {
      const double t = static_cast<double>(step) / kPieces;
      return std::pair{x + d.bracket + kBracketBulge * n * std::sin(M_PI * t), bar + depth * t};
    };
    const auto [x1, y1] = at(k);
    const auto [x2, y2] = at(k + 1);
    line(page, x1, y1, x2, y2, kRuleWidth);
  }
}

// ---- Fractions: drawn bars, the operator between, "=" and room to write ----

struct Fractions {
  double bar = 0;  // width of each fraction bar
  double secondLeft = 0;
  double equalsLeft = 0;
};

Cell fractionCell(const SheetContent& content, const Measures& m, Fractions& f) {
  const double n = m.numeral;
  double widest = 0, answer = 0;
  for (const ProblemContent& p : content.problems) {
    for (const Quantity* q : {&p.first, &p.second}) {
      widest = std::max({widest, numberWidth(n, q->text), numberWidth(n, q->denominator)});
    }
    answer =
        std::max({answer, numberWidth(n, p.answer.text), numberWidth(n, p.answer.denominator)});
  }
  f.bar = widest + 0.4 * n;
  f.secondLeft = m.labelWidth + f.bar + 0.35 * n + operatorWidth(n) + 0.35 * n;
  f.equalsLeft = f.secondLeft + f.bar + 0.35 * n;
  const double width = f.equalsLeft + textWidth(Face::Regular, n, "=") + 0.35 * n +
                       std::max(answer + 0.3 * n, 1.8 * n);
  // Below the problem, room for the same two fractions over a common denominator.
  return {width, 0.9 * n + 0.3 * n + 1.0 * n + 0.3 * n + 2.6 * n};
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
  put(page, operatorFace(p.op), n, x + m.labelWidth + f.bar + 0.35 * n, middle, operatorText(p.op));
  putFraction(page, n, x + f.secondLeft, f.bar, numerator, p.second);
  put(page, Face::Regular, n, x + f.equalsLeft, middle, "=");
}

// ---- Headers ----

std::string sheetLabel(const SheetContent& content) {
  return "Sheet " + content.sheetNumber;
}

std::string pageOf(int page, int pages) {
  return "page " + std::to_string(page) + " of " + std::to_string(pages);
}

// The first worksheet page: site, title, settings, sheet number, Name and Date to write on.
double firstHeader(ClassroomPage& page, const SheetContent& content, const Measures& m) {
  const double top = kMarginPt;
  if (!content.siteText.empty())
    put(page, Face::Regular, 10, m.areaLeft, top + 9, content.siteText);
  putRight(page, Face::Bold, 16, m.areaRight, top + 12, sheetLabel(content));
  put(page, Face::Bold, 20, m.areaLeft, top + 40, content.title);
  if (!content.settings.empty())
    put(page, Face::Regular, 10, m.areaLeft, top + 56, content.settings);
  const double write = top + 86;
  const double split = m.areaLeft + 0.62 * (m.areaRight - m.areaLeft);
  put(page, Face::Regular, 12, m.areaLeft, write, "Name");
  line(page, m.areaLeft + textWidth(Face::Regular, 12, "Name") + 6, write + 3, split - 18,
       write + 3, kHairline);
  put(page, Face::Regular, 12, split, write, "Date");
  line(page, split + textWidth(Face::Regular, 12, "Date") + 6, write + 3, m.areaRight, write + 3,
       kHairline);
  line(page, m.areaLeft, top + 100, m.areaRight, top + 100, kHairline);
  return top + 112;
}

// Every later page: which sheet, which page.
double shortHeader(ClassroomPage& page, const SheetContent& content, const Measures& m,
                   const std::string& left, const std::string& right) {
  const double top = kMarginPt;
  put(page, Face::Bold, 11, m.areaLeft, top + 10, left);
  putRight(page, Face::Regular, 10, m.areaRight, top + 10, right);
  (void)content;
  line(page, m.areaLeft, top + 16, m.areaRight, top + 16, kHairline);
  return top + 30;
}

// ---- Pages of problems ----

// How many rows each page takes: as few pages as the rows need, the rows spread evenly over
// them, so that no last page holds a lone row.
std::vector<int> spreadRows(int rows, int firstCapacity, int capacity) {
  int pages = 1;
  for (int room = firstCapacity; room < rows; room += capacity) ++pages;
  std::vector<int> perPage;
  for (int left = rows, page = 0; page < pages; ++page) {
    const int cap = page == 0 ? firstCapacity : capacity;
    const int share = std::min(cap, (left + (pages - page) - 1) / (pages - page));
    perPage.push_back(share);
    left -= share;
  }
  return perPage;
}

int fitting(double room, double item, double gap) {
  return std::max(1, static_cast<int>(std::floor((room + gap) / (item + gap))));
}

void layOutProblems(ClassroomBook& book, const SheetContent& content,
                    const ClassroomOptions& options, const Measures& m) {
  const ProblemLayout layout =
      content.problems.empty() ? ProblemLayout::Stacked : content.problems.front().layout;
  Stacked stacked;
  Division division;
  Fractions fractions;
  const Cell cell = layout == ProblemLayout::Stacked        ? stackedCell(content, m, stacked)
                    : layout == ProblemLayout::LongDivision ? divisionCell(content, m, division)
                                                            : fractionCell(content, m, fractions);
  const double colGap = 1.0 * m.numeral;
  const double rowGap = 0.5 * m.numeral;
  const double areaWidth = m.areaRight - m.areaLeft;
  const int count = static_cast<int>(content.problems.size());
  const int widest = std::clamp(fitting(areaWidth, cell.width, colGap), 1,
                                std::max(1, std::min(count, options.large ? 3 : 5)));
  // As few columns as give the same number of rows, so the last row is as full as the others
  // can make it: twelve problems in rows of four, not five, five and two.
  const int rows = std::max(1, (count + widest - 1) / widest);
  const int cols = std::max(1, (count + rows - 1) / rows);
  const double firstTop = kMarginPt + 112;
  const double laterTop = kMarginPt + 30;
  const std::vector<int> perPage =
      spreadRows(rows, fitting(m.areaBottom - firstTop, cell.height, rowGap),
                 fitting(m.areaBottom - laterTop, cell.height, rowGap));
  const int pages = static_cast<int>(perPage.size());
  const double colStep = cols > 1 ? std::max(0.0, (areaWidth - cell.width) / (cols - 1)) : 0;
  std::size_t next = 0;
  for (int number = 0; number < pages; ++number) {
    ClassroomPage page;
    const double top =
        number == 0 ? firstHeader(page, content, m)
                    : shortHeader(page, content, m, sheetLabel(content) + "  " + content.title,
                                  pageOf(number + 1, pages));
    const int pageRows = perPage[static_cast<std::size_t>(number)];
    // Rows spread down the page, but not so far apart that they stop reading as one sheet.
    const double spread = pageRows > 1 ? (m.areaBottom - top - cell.height) / (pageRows - 1) : 0;
    const double rowStep = std::min(spread, 1.8 * (cell.height + rowGap));
    for (int row = 0; row < pageRows; ++row) {
      for (int col = 0; col < cols && next < content.problems.size(); ++col, ++next) {
        const double x = m.areaLeft + col * colStep;
        const double y = top + row * rowStep;
        const ProblemContent& p = content.problems[next];
        switch (layout) {
          case ProblemLayout::Stacked:
            drawStacked(page, m, stacked, p, next, x, y);
            break;
          case ProblemLayout::LongDivision:
            drawDivision(page, m, division, p, next, x, y);
            break;
          case ProblemLayout::Fraction:
            drawFraction(page, m, fractions, p, next, x, y);
            break;
        }
      }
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
    if (p.layout == ProblemLayout::Fraction) {
      c.fraction = std::max(c.fraction, keyBar(p.answer) + mixedWidth(p));
      c.mixed = c.mixed || !p.mixedWhole.empty();
      continue;
    }
    const double tail = tailWidth(kKeySize, p.answer.text);
    c.tail = std::max(c.tail, tail);
    c.head = std::max(c.head, numberWidth(kKeySize, p.answer.text) - tail);
    if (!p.remainder.empty()) {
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
  putNumber(page, kKeySize,
            point - numberWidth(kKeySize, p.answer.text) + tailWidth(kKeySize, p.answer.text),
            baseline, p.answer.text);
  if (!p.remainder.empty()) {
    put(page, Face::Regular, kKeySize, point + columns.tail + 0.4 * kKeySize, baseline,
        remainderText(p.remainder));
  }
}

void layOutKey(ClassroomBook& book, const SheetContent& content, const Measures& m) {
  const bool fractions =
      !content.problems.empty() && content.problems.front().layout == ProblemLayout::Fraction;
  const double labelWidth =
      textWidth(Face::Bold, kKeySize, label(content.problems.size())) + kKeyLabelGap;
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
    put(page, Face::Bold, 18, m.areaLeft, kMarginPt + 20, "Answer key");
    putRight(page, Face::Bold, 28, m.areaRight, kMarginPt + 24, sheetLabel(content));
    put(page, Face::Regular, 10, m.areaLeft, kMarginPt + 40, content.title);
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
