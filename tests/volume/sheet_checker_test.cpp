// The checker against sheets the program printed and then damaged by hand: a good sheet
// passes with every answer checked, and one wrong byte (a digit of an answer or of an
// operand, a stray control byte, a long line, a shifted field, another sheet number, a
// missing row) is caught and named.
#include "sheet_checker.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "batch_sheets.hpp"

namespace tabulon::volume {
namespace {

// The seed passed to oneSheet for every sheet printed in this file.
constexpr std::uint64_t kSeed = 4242;

// Splits at each CR LF and drops any bytes after the last one. joinLines puts a CR LF after every
// line, so a sheet ending in CR LF comes back unchanged.
std::vector<std::string> cutLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = bytes.find("\r\n", from)) != std::string::npos; from = end + 2) {
    lines.push_back(bytes.substr(from, end - from));
  }
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Returns lines.size() when no line holds "ANSWER KEY", and a search from there finds nothing.
std::size_t keyStart(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("ANSWER KEY") != std::string::npos) return i;
  }
  return lines.size();
}

// The first line from `from` on that starts with the label of the problem: "4.", " 4." or
// " 4 .".
std::size_t rowOf(int problem, const std::vector<std::string>& lines, std::size_t from) {
  // The three label forms are tried at the line's start, so problem 4 matches "4.", " 4." or " 4
  // .". When no row matches, a test failure is recorded and 0 is returned, which points at the
  // first line.
  const std::string n = std::to_string(problem);
  for (std::size_t i = from; i < lines.size(); ++i) {
    for (const std::string& label : {n + ".", " " + n + ".", " " + n + " ."}) {
      if (lines[i].rfind(label, 0) == 0) return i;
    }
  }
  ADD_FAILURE() << "no row of problem " << problem;
  return 0;
}

std::size_t firstRow(const std::vector<std::string>& lines, std::size_t from) {
  return rowOf(1, lines, from);
}

// Changes the first digit at or after `at` (a 9 becomes 8, any other digit one more), so
// the number keeps its width and stays a well-formed number.
void changeDigit(std::string& line, std::size_t at) {
  at = line.find_first_of("0123456789", at);
  // ASSERT_NE returns from this function only, so a line without a digit fails the test and is
  // left as it was.
  ASSERT_NE(at, std::string::npos) << line;
  line[at] = line[at] == '9' ? '8' : static_cast<char>(line[at] + 1);
}

SheetRequest requestFor(Family family, Op op) {
  SheetRequest request;
  // Six problems, or two rows of three, with a three-digit first operand and 2 places. Fraction
  // sheets use the maxima below instead.
  request.shape = {family, op, 6, 3, 2};
  request.secondDigits = 2;
  request.maxDenominator = "20";
  request.maxNumerator = "15";
  return request;
}

std::string faultsOf(const std::string& bytes, const SheetShape& shape) {
  std::string text;
  for (const std::string& fault : checkSheet(bytes, shape).faults) text += fault + "\n";
  return text;
}

struct Layout {
  Family family;
  Op op;
};

std::string layoutName(const Layout& layout) {
  // Both arrays are indexed by the enum values, and Op starts at 1, hence the - 1: Whole is 0 and
  // Add is 1, giving "WholeAdd".
  static constexpr const char* families[] = {"Whole", "Integer", "Decimal", "Fraction"};
  static constexpr const char* ops[] = {"Add", "Subtract", "Multiply", "Divide"};
  return std::string(families[static_cast<int>(layout.family)]) +
         ops[static_cast<int>(layout.op) - 1];
}

// Lets googletest print a Layout by its name in failure messages.
void PrintTo(const Layout& layout, std::ostream* out) {
  *out << layoutName(layout);
}

class EveryLayout : public ::testing::TestWithParam<Layout> {
 protected:
  // Every test gets its own sheet and lines from the same request and seed; tests edit lines_ and
  // join it back into bytes.
  SheetRequest request_ = requestFor(GetParam().family, GetParam().op);
  std::string bytes_ = oneSheet(request_, kSeed);
  std::vector<std::string> lines_ = cutLines(bytes_);
};

TEST_P(EveryLayout, AGoodSheetPassesWithEveryAnswerChecked) {
  const SheetCheck check = checkSheet(bytes_, request_.shape);
  EXPECT_TRUE(check.faults.empty()) << faultsOf(bytes_, request_.shape) << bytes_;
  EXPECT_EQ(check.answersChecked, request_.shape.count);
  EXPECT_FALSE(check.sheetNumber.empty());
}

TEST_P(EveryLayout, ADigitChangedInAnAnswerIsCaught) {
  // The first key row is the one labelled 1 after the ANSWER KEY title. The digit changed is the
  // first one after the label's dot, which starts answer 1.
  const std::size_t row = firstRow(lines_, keyStart(lines_));
  std::string& line = lines_[row];
  changeDigit(line, line.find('.') + 1);
  EXPECT_NE(faultsOf(joinLines(lines_), request_.shape).find("problem 1:"), std::string::npos)
      << line;
}

TEST_P(EveryLayout, ADigitChangedInAnOperandIsCaught) {
  std::size_t row = firstRow(lines_, 0);
  // For whole, integer and decimal division the label line holds only the bar, so the walk moves
  // on to the line with ")" that holds divisor and dividend.
  if (GetParam().op == Op::Divide && GetParam().family != Family::Fraction) {
    while (lines_[++row].find(')') == std::string::npos) {
    }
  }
  std::string& line = lines_[row];
  // The dividend of a division (after the bracket), else the first operand.
  const std::size_t bracket = line.find(')');
  // After the bracket the first digit belongs to the dividend. Otherwise the first digit after the
  // label's dot belongs to the first operand, or to the first numerator of a fraction.
  changeDigit(line, bracket != std::string::npos ? bracket : line.find('.') + 1);
  EXPECT_NE(faultsOf(joinLines(lines_), request_.shape).find("problem 1:"), std::string::npos)
      << line;
}

TEST_P(EveryLayout, AMissingAnswerRowIsCounted) {
  // Answer 4 opens the second row of six. Removing its lines, three for fractions and one
  // otherwise, leaves answers 1 to 3, so the fault must read "3 answers".
  const std::size_t row = rowOf(4, lines_, keyStart(lines_));
  const bool threeLines = GetParam().family == Family::Fraction;
  lines_.erase(lines_.begin() + row, lines_.begin() + row + (threeLines ? 3 : 1));
  EXPECT_NE(faultsOf(joinLines(lines_), request_.shape).find("3 answers, asked for 6"),
            std::string::npos)
      << faultsOf(joinLines(lines_), request_.shape);
}

std::vector<Layout> everyLayout() {
  std::vector<Layout> layouts;
  // Four families by four operations give sixteen instances of each test.
  for (Family family : {Family::Whole, Family::Integer, Family::Decimal, Family::Fraction}) {
    for (Op op : {Op::Add, Op::Subtract, Op::Multiply, Op::Divide}) layouts.push_back({family, op});
  }
  return layouts;
}

INSTANTIATE_TEST_SUITE_P(VolumeChecker, EveryLayout, ::testing::ValuesIn(everyLayout()),
                         [](const ::testing::TestParamInfo<Layout>& param) {
                           return layoutName(param.param);
                         });

// Damage done to a whole-number addition sheet and the fault it must bring.
struct Damage {
  const char* name;
  std::function<void(std::string& bytes)> apply;
  const char* fault;
};

TEST(VolumeChecker, CatchesBrokenBytesAndLayout) {
  const SheetRequest request = requestFor(Family::Whole, Op::Add);
  const std::string good = oneSheet(request, kSeed);
  // Turns a line edit into a byte edit: cut the bytes into lines, edit them, join them again.
  const auto onLines = [](std::function<void(std::vector<std::string>&)> edit) {
    return [edit](std::string& bytes) {
      std::vector<std::string> lines = cutLines(bytes);
      edit(lines);
      bytes = joinLines(lines);
    };
  };
  // Each damage is applied to its own copy of good, so faults never mix between entries. The
  // expected text need only appear somewhere in the fault list.
  const Damage damages[] = {
      {"a bell", [](std::string& b) { b.insert(40, "\a"); }, "unknown byte 0x07"},
      {"a bare line feed", [](std::string& b) { b.erase(b.find("\r\n"), 1); },
       "line feed without carriage return"},
      {"a bare carriage return", [](std::string& b) { b.insert(30, "\r"); },
       "carriage return without line feed"},
      {"an unknown printer command", [](std::string& b) { b[b.find("\x1bP") + 1] = 'Q'; },
       "escape not followed by M or P"},
      {"a line of 81 characters", onLines([](auto& l) { l[1].resize(81, 'x'); }),
       "has 81 characters"},
      {"another number on the key", onLines([](auto& l) {
         // The line two after the key's title is edited at its first digit after "#", so the label
         // shows a sheet number other than the worksheet's.
         std::string& label = l[keyStart(l) + 2];
         changeDigit(label, label.find('#'));
       }),
       "sheet "},
      {"an answer one column off",
       onLines([](auto& l) { l[firstRow(l, keyStart(l))].insert(0, " "); }),
       "no problem number at column 1"},
      {"a stray mark beside a problem", onLines([](auto& l) {
         // Pads the second line of the first row to 80 columns and puts a mark in the last one.
         l[firstRow(l, 0) + 1].resize(80, ' '), l[firstRow(l, 0) + 1][79] = 'x';
       }),
       "stray character in column 80"},
      {"a problem number out of turn", onLines([](auto& l) { changeDigit(l[firstRow(l, 0)], 0); }),
       "problem 2 where 1 belongs"},
  };
  // The undamaged sheet must bring no fault; otherwise a damage that caught something could be
  // catching this instead.
  ASSERT_EQ(faultsOf(good, request.shape), "");
  for (const Damage& damage : damages) {
    std::string bytes = good;
    damage.apply(bytes);
    EXPECT_NE(faultsOf(bytes, request.shape).find(damage.fault), std::string::npos)
        << damage.name << ":\n"
        << faultsOf(bytes, request.shape);
  }
}

// Products too wide for their field run on after "%"; a number that fits never does.
TEST(VolumeChecker, ReadsOverflowsOnlyWhereTheNumberDoesNotFit) {
  SheetRequest request = requestFor(Family::Decimal, Op::Multiply);
  // Four-digit operands with one place make some products wider than their answer field. The
  // assertion below needs the first key row to hold a "%" for this seed.
  request.shape.firstDigits = 4;
  request.secondDigits = 4;
  request.shape.places = 1;
  std::vector<std::string> lines = cutLines(oneSheet(request, kSeed));
  const std::size_t row = firstRow(lines, keyStart(lines));
  ASSERT_NE(lines[row].find('%'), std::string::npos) << lines[row];
  EXPECT_EQ(faultsOf(joinLines(lines), request.shape), "");

  // Answer 4 fits its field (columns 7 to 18); mark it as an overflow, the rest of the line
  // left in its columns.
  std::string& line = lines[row + 3];
  // row + 3 is the fourth key line after answer 1, and it must be labelled 4.
  ASSERT_EQ(line.rfind("4.", 0), 0u) << line;
  ASSERT_NE(line[6], '%') << "answer 4 should fit its field: " << line;
  // The number runs from its first non-blank character up to column 18. It is written again
  // left-aligned after a "%" in column 7 and padded with blanks to column 18. A 12-character
  // number makes the new text one longer, so one character after the field is removed to keep the
  // later columns in place.
  const std::size_t start = line.find_first_not_of(' ', 6);
  const std::string number = line.substr(start, 18 - start);
  line.replace(6, 12,
               "%" + number + std::string(11 - std::min<std::size_t>(11, number.size()), ' '));
  if (number.size() == 12) line.erase(19, 1);
  // The mark must be named as an overflow mark in the field's columns.
  EXPECT_NE(faultsOf(joinLines(lines), request.shape).find("overflow mark in columns 7-18"),
            std::string::npos)
      << line;
}

}  // namespace
}  // namespace tabulon::volume
