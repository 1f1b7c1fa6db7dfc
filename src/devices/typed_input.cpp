#include "devices/typed_input.hpp"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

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

// Sign, digits, point, exponent; nothing else. from_chars reads the C notation whatever
// the user's locale, so "6.4" is 6.4 under a decimal comma too. A number too large for a
// double sets overflow; one too small for it is 0.
std::optional<double> parseDecimal(std::string_view s, bool& overflow) {
  // What from_chars takes: no "+" in front, and "e" as the exponent letter.
  char inlineText[64];
  std::string longText;
  char* const normal =
      s.size() <= sizeof inlineText ? inlineText : (longText.resize(s.size()), longText.data());
  char* out = normal;
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    if (negative) *out++ = '-';
    ++i;
  }
  // The power of ten of the first digit that is not zero, for telling overflow from
  // underflow when from_chars finds the number out of range.
  long order = 0;
  bool seenNonZero = false;
  int digits = 0;
  for (; i < s.size() && isDigit(s[i]); ++i, ++digits) {
    seenNonZero = seenNonZero || s[i] != '0';
    if (seenNonZero) ++order;
    *out++ = s[i];
  }
  if (i < s.size() && s[i] == '.') {
    *out++ = s[i++];
    for (; i < s.size() && isDigit(s[i]); ++i, ++digits) {
      seenNonZero = seenNonZero || s[i] != '0';
      if (!seenNonZero) --order;
      *out++ = s[i];
    }
  }
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    *out++ = 'e';
    ++i;
    const bool negativeExponent = i < s.size() && s[i] == '-';
    if (negativeExponent) *out++ = '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    long exponent = 0;  // held below a million: far past any double's range either way
    int exponentDigits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++exponentDigits) {
      exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000L);
      *out++ = s[i];
    }
    if (exponentDigits == 0) return std::nullopt;
    order += negativeExponent ? -exponent : exponent;
  }
  if (i != s.size()) return std::nullopt;

  double value = 0.0;
  const auto [end, error] = std::from_chars(normal, out, value);
  if (error == std::errc::result_out_of_range) {
    if (seenNonZero && order > 0) overflow = true;
    return negative ? -0.0 : 0.0;
  }
  if (error != std::errc{} || end != out) return std::nullopt;
  return value;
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
  const std::optional<double> value =
      s.front() == '&' ? parseRadix(s, overflow) : parseDecimal(s, overflow);
  if (overflow) return {Status::Overflow, {}, 0.0};
  if (!value) return {Status::Redo, {}, 0.0};

  if (kind == AnswerKind::Integer) {
    const double whole = std::nearbyint(*value);
    if (!(whole >= INT16_MIN && whole <= INT16_MAX)) return {Status::Overflow, {}, 0.0};
    return {Status::Ok, {}, whole};
  }
  // A Single takes every number that rounds to one: up to half a step above the largest.
  constexpr double kSingleLimit = static_cast<double>(FLT_MAX) + 0x1p103;
  if (!(std::fabs(*value) < kSingleLimit)) return {Status::Overflow, {}, 0.0};
  return {Status::Ok, {}, static_cast<float>(*value)};
}

}  // namespace tabulon
