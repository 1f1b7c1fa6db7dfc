#include "devices/typed_input.hpp"

#include <gtest/gtest.h>

namespace tabulon {
namespace {

using Status = TypedAnswer::Status;

struct Case {
  const char* line;
  AnswerKind kind;
  Status status;
  double number;
};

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
      {"1e39", S, Status::Overflow, 0},
      {"-1e39", S, Status::Overflow, 0},
      {"&H123456789", S, Status::Overflow, 0},
      {"32767", I, Status::Ok, 32767},
      {"-32768", I, Status::Ok, -32768},
      {"32768", I, Status::Overflow, 0},
      {"2.5", I, Status::Ok, 2},  // halves to even
      {"&HFFFF", I, Status::Ok, -1},
      {"&H10000", I, Status::Overflow, 0},
  };
  for (const auto& c : cases) {
    const TypedAnswer answer = parseTypedAnswer(c.line, c.kind);
    EXPECT_EQ(answer.status, c.status) << "line \"" << c.line << "\"";
    if (c.status == Status::Ok) {
      EXPECT_EQ(answer.number, c.number) << "line \"" << c.line << "\"";
    }
  }
}

TEST(TypedNumbers, AVeryLongLineOfDigitsOverflows) {
  EXPECT_EQ(parseTypedAnswer(std::string(255, '9'), AnswerKind::Single).status, Status::Overflow);
  EXPECT_EQ(parseTypedAnswer(std::string(255, 'x'), AnswerKind::Single).status, Status::Redo);
}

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
  for (const auto& c : cases) {
    const TypedAnswer answer = parseTypedAnswer(c.line, AnswerKind::Text);
    EXPECT_EQ(answer.status, c.status) << "line \"" << c.line << "\"";
    EXPECT_EQ(answer.text, c.text) << "line \"" << c.line << "\"";
  }
}

}  // namespace
}  // namespace tabulon
