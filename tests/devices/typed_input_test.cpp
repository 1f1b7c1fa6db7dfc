/*
 * Checks parseTypedAnswer, which turns one typed line into a TypedAnswer with a status of Ok, Redo
 * or Overflow, plus a number for the Single and Integer kinds or a text for the Text kind.
 * Table-driven cases cover blank lines, signs, exponents written with E or D, &H and &O prefixes,
 * the range limits of each kind, very long lines and quoted text. A decimal-comma fixture shows
 * that the point still marks decimals. A Keyboard driven by a ScriptedHost shows that a Redo line
 * prints "Redo from start" and that the next line is then read.
 */
#include "devices/typed_input.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdlib>
#include <string>

#include "decimal_comma.hpp"
#include "devices/console.hpp"
#include "devices/keyboard.hpp"
#include "devices/screen_dump.hpp"
#include "scripted_host.hpp"

namespace tabulon {
namespace {

using Status = TypedAnswer::Status;

// One row of a number table: the line, the kind it is read as, the expected status, and the value,
// which is compared only when the status is Ok.
struct Case {
  const char* line;
  AnswerKind kind;
  Status status;
  double number;
};

// The limits are exact: a Single takes up to FLT_MAX written as 3.4028235E+38, while 3.4028236E+38
// already overflows. An Integer takes -32768 to 32767. &HFFFF reads as -1, the signed 16-bit value
// of those bits, while &H10000 overflows. Values far below the smallest double, such as 1e-400,
// give 0 rather than an error.
TEST(TypedNumbers, GiveANumberRedoOrOverflow) {
  constexpr auto S = AnswerKind::Single;
  constexpr auto I = AnswerKind::Integer;
  const Case cases[] = {
      {"", S, Status::Ok, 0},
      {"   ", S, Status::Ok, 0},
      {" 12 ", S, Status::Ok, 12},
      {"6.4", S, Status::Ok, 6.4f},
      {"-3", S, Status::Ok, -3},
      {"+.5", S, Status::Ok, 0.5},
      {"1e3", S, Status::Ok, 1000},
      {"2D2", S, Status::Ok, 200},
      {"&HFF", S, Status::Ok, 255},
      {"&hffff", S, Status::Ok, -1},
      {"&O17", S, Status::Ok, 15},
      {"&17", S, Status::Ok, 15},
      {"12,3", S, Status::Redo, 0},
      {"12,", S, Status::Redo, 0},
      {"abc", S, Status::Redo, 0},
      {"12abc", S, Status::Redo, 0},
      {"1 2", S, Status::Redo, 0},
      {".", S, Status::Redo, 0},
      {"1e", S, Status::Redo, 0},
      {"&H", S, Status::Redo, 0},
      {"&H1G", S, Status::Redo, 0},
      {"&O8", S, Status::Redo, 0},
      {"3.4028235E+38", S, Status::Ok, FLT_MAX},  // the largest Single's shortest digits
      {"-3.4028235E+38", S, Status::Ok, -FLT_MAX},
      {"3.4028236E+38", S, Status::Overflow, 0},
      {"1e39", S, Status::Overflow, 0},
      {"-1e39", S, Status::Overflow, 0},
      {"&H123456789", S, Status::Overflow, 0},
      {"1e400", S, Status::Overflow, 0},  // beyond a double as well
      {"-1D400", S, Status::Overflow, 0},
      {"1e-400", S, Status::Ok, 0},  // below the smallest double: 0
      {"0e999999999999", S, Status::Ok, 0},
      {"1e-40", S, Status::Ok, 1e-40f},  // a Single too small to hold its digits exactly
      {"32767", I, Status::Ok, 32767},
      {"-32768", I, Status::Ok, -32768},
      {"32768", I, Status::Overflow, 0},
      {"2.5", I, Status::Ok, 2},  // halves to even
      {"&HFFFF", I, Status::Ok, -1},
      {"&H10000", I, Status::Overflow, 0},
      {"1e400", I, Status::Overflow, 0},
  };
  // Redo and Overflow rows carry 0 as their number, and that 0 is never checked.
  for (const auto& c : cases) {
    const TypedAnswer answer = parseTypedAnswer(c.line, c.kind);
    EXPECT_EQ(answer.status, c.status) << "line \"" << c.line << "\"";
    if (c.status == Status::Ok) {
      // The comparison is exact, so 6.4f widened to double requires the parser to give the Single
      // nearest 6.4, not the double 6.4.
      EXPECT_EQ(answer.number, c.number) << "line \"" << c.line << "\"";
    }
  }
}

// All 255 characters are used. 255 nines overflow instead of being cut short. "6" plus 200 zeros
// with D-200 gives exactly 6. "." plus 100 zeros plus "64" is 6.4e-101, and E101 scales it back to
// 6.4. So the digits and the exponent are combined before the value is rounded to a Single.
TEST(TypedNumbers, VeryLongLinesAreReadWhole) {
  EXPECT_EQ(parseTypedAnswer(std::string(255, '9'), AnswerKind::Single).status, Status::Overflow);
  EXPECT_EQ(parseTypedAnswer(std::string(255, 'x'), AnswerKind::Single).status, Status::Redo);
  const TypedAnswer scaled =
      parseTypedAnswer("6" + std::string(200, '0') + "D-200", AnswerKind::Single);
  EXPECT_EQ(scaled.status, Status::Ok);
  EXPECT_EQ(scaled.number, 6.0f);
  const TypedAnswer small =
      parseTypedAnswer("." + std::string(100, '0') + "64E101", AnswerKind::Single);
  EXPECT_EQ(small.status, Status::Ok);
  EXPECT_EQ(small.number, 6.4f);
}

// For text, blanks around the answer are trimmed. A comma outside quotes gives Redo. Quotes keep
// the blanks and commas inside them, and an unclosed quote runs to the end of the line. Anything
// after a closing quote gives Redo with empty text.
TEST(TypedText, TakesTheAnswerUpToACommaOrInsideQuotes) {
  struct TextCase {
    const char* line;
    Status status;
    const char* text;
  };
  const TextCase cases[] = {
      {"", Status::Ok, ""},
      {"   ", Status::Ok, ""},
      {"  hello  ", Status::Ok, "hello"},
      {"\" a, b \"", Status::Ok, " a, b "},
      {"\"open", Status::Ok, "open"},
      {"a,b", Status::Redo, ""},
      {"\"a\" b", Status::Redo, ""},
  };
  // Text is compared for Redo rows too, where it must be empty.
  for (const auto& c : cases) {
    const TypedAnswer answer = parseTypedAnswer(c.line, AnswerKind::Text);
    EXPECT_EQ(answer.status, c.status) << "line \"" << c.line << "\"";
    EXPECT_EQ(answer.text, c.text) << "line \"" << c.line << "\"";
  }
}

using TypedInputUnderDecimalComma = testing::DecimalCommaLocale;

// Under the fixture's decimal-comma locale, '.' still marks decimals and ',' still separates
// answers, so "6,4" is Redo and not 6.4.
TEST_F(TypedInputUnderDecimalComma, NumbersKeepThePointAndACommaStillSeparatesAnswers) {
  constexpr auto S = AnswerKind::Single;
  const Case cases[] = {
      {"6.4", S, Status::Ok, 6.4f},
      {"-.5", S, Status::Ok, -0.5},
      {"1.5e3", S, Status::Ok, 1500},
      {"2D-1", S, Status::Ok, 0.2f},
      {"12,3", S, Status::Redo, 0},
      {"6,4", S, Status::Redo, 0},
      {"2.5", AnswerKind::Integer, Status::Ok, 2},
  };
  for (const auto& c : cases) {
    const TypedAnswer answer = parseTypedAnswer(c.line, c.kind);
    EXPECT_EQ(answer.status, c.status) << "line \"" << c.line << "\"";
    if (c.status == Status::Ok) {
      EXPECT_EQ(answer.number, c.number) << "line \"" << c.line << "\"";
    }
  }
}

// readLineSingle loops on Redo. "12,3" puts "Redo from start" on row 2, and the retyped "6.4" is
// echoed on row 3 and returned as 6.4f.
TEST_F(TypedInputUnderDecimalComma, ReadLineTakesSixPointFourAfterARedo) {
  ScriptedHost host;
  Console console;
  Keyboard keyboard{host, console};
  host.type("12,3\r").type("6.4\r");
  EXPECT_EQ(keyboard.readLineSingle(), 6.4f);
  EXPECT_EQ(rowText(console, 2), "Redo from start");
  EXPECT_EQ(rowText(console, 3), "6.4");
}

}  // namespace
}  // namespace tabulon
