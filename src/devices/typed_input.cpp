#include "devices/typed_input.hpp"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "devices/number.hpp"

namespace tabulon {
namespace {

using Status = TypedAnswer::Status;

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

int digitValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// "&H1F", "&O17", "&17": the digits make a 16-bit pattern when they fit one, else a
// 32-bit pattern, read as two's complement (&HFFFF is -1).
std::optional<double> parseRadix(std::string_view s, bool& overflow) {
  int base = 8;
  s.remove_prefix(1);
  if (!s.empty() && (s.front() == 'H' || s.front() == 'h')) {
    base = 16;
    s.remove_prefix(1);
  } else if (!s.empty() && (s.front() == 'O' || s.front() == 'o')) {
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : s) {
    const int d = digitValue(c);
    if (d >= base) return std::nullopt;
    value = value * base + d;
    if (value > 0xFFFFFFFFull) overflow = true;
  }
  if (overflow) return 0.0;
  if (value <= 0xFFFF) return static_cast<double>(static_cast<std::int16_t>(value));
  return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// Sign, digits, point, exponent; nothing else.
std::optional<double> parseDecimal(std::string_view s) {
  std::string normal;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal.push_back(s[i++]);
  int digits = 0;
  while (i < s.size() && isDigit(s[i])) normal.push_back(s[i++]), ++digits;
  if (i < s.size() && s[i] == '.') {
    normal.push_back(s[i++]);
    while (i < s.size() && isDigit(s[i])) normal.push_back(s[i++]), ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    normal.push_back('e');
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) normal.push_back(s[i++]);
    int exponentDigits = 0;
    while (i < s.size() && isDigit(s[i])) normal.push_back(s[i++]), ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  return std::strtod(normal.c_str(), nullptr);
}

TypedAnswer parseText(std::string_view line) {
  std::string_view s = trimBlanks(line);
  std::string_view answer;
  std::string_view rest;
  if (!s.empty() && s.front() == '"') {
    const auto close = s.find('"', 1);
    answer = s.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    rest = close == std::string_view::npos ? std::string_view{} : s.substr(close + 1);
  } else {
    const auto comma = s.find(',');
    answer = trimBlanks(s.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view{} : s.substr(comma);
  }
  if (!trimBlanks(rest).empty()) return {Status::Redo, {}, 0.0};
  return {Status::Ok, std::string(answer), 0.0};
}

}  // namespace

TypedAnswer parseTypedAnswer(std::string_view line, AnswerKind kind) {
  if (kind == AnswerKind::Text) return parseText(line);

  std::string_view s = trimBlanks(line);
  if (s.find(',') != std::string_view::npos) return {Status::Redo, {}, 0.0};
  if (s.empty()) return {Status::Ok, {}, 0.0};

  bool overflow = false;
  const std::optional<double> value = s.front() == '&' ? parseRadix(s, overflow) : parseDecimal(s);
  if (overflow) return {Status::Overflow, {}, 0.0};
  if (!value) return {Status::Redo, {}, 0.0};

  if (kind == AnswerKind::Integer) {
    const double whole = std::nearbyint(*value);
    if (!(whole >= INT16_MIN && whole <= INT16_MAX)) return {Status::Overflow, {}, 0.0};
    return {Status::Ok, {}, whole};
  }
  if (!(std::fabs(*value) <= FLT_MAX)) return {Status::Overflow, {}, 0.0};
  return {Status::Ok, {}, static_cast<float>(*value)};
}

}  // namespace tabulon
