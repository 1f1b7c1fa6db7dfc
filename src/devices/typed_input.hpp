#pragma once
// What a typed answer line means. Blanks around the answer do not count; a text answer
// that starts with a double quote runs to the next quote, any other runs to the first
// comma. Numbers take a sign, digits, a point and an exponent with "E" or "D", or "&H"
// (hexadecimal) and "&O" or "&" (octal) digits; an empty line is 0. The notation is the
// same in every locale: "6.4" is six point four under a decimal comma too.
//   "12"  -> 12          "12,3" -> Redo (a second answer)
//   "1e3" -> 1000        "40000" as an Integer -> Overflow
//   "&HFF" -> 255        "abc"  -> Redo

#include <string>
#include <string_view>

namespace tabulon {

enum class AnswerKind { Text, Single, Integer };

struct TypedAnswer {
  enum class Status { Ok, Redo, Overflow };
  Status status = Status::Ok;
  std::string text;     // Text answers
  double number = 0.0;  // Single answers (already a float value) and Integer answers
};

TypedAnswer parseTypedAnswer(std::string_view line, AnswerKind kind);

}  // namespace tabulon
