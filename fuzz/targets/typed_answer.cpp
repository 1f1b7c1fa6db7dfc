// Typed answer lines of any bytes, read as text, Single or Integer: the reader never
// fails; blanks around a line change nothing; a refused line carries no value; a number
// it accepts is written again (shortest digits, or hexadecimal for an Integer) and reads
// back to the same value; a plain decimal line agrees with the C++ library's reading.
//   "1.5D2" as a Single -> 150, and "150" reads back to 150
//   "&HFFFF" as an Integer -> -1, and "&HFFFF" reads back to -1

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "devices/typed_input.hpp"
#include "property.hpp"

namespace tabulon::fuzz {
namespace {

using Status = TypedAnswer::Status;

const char* kindName(AnswerKind kind) {
  return kind == AnswerKind::Text ? "Text" : kind == AnswerKind::Single ? "Single" : "Integer";
}

std::string described(const TypedAnswer& a) {
  const char* status = a.status == Status::Ok     ? "Ok"
                       : a.status == Status::Redo ? "Redo"
                                                  : "Overflow";
  char number[64];
  std::snprintf(number, sizeof number, "%.17g", a.number);
  return std::string(status) + " text " + shown(a.text) + " number " + number;
}

bool same(const TypedAnswer& a, const TypedAnswer& b) {
  return a.status == b.status && a.text == b.text && a.number == b.number;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A decimal number with the exponent letter D or E made into the library's "e", or
// nothing when s is not [+-]digits[.digits][(E|D)[+-]digits] with at least one digit.
std::optional<std::string> plainDecimal(std::string_view s) {
  std::string out;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') out += '-';
    ++i;
  }
  const std::size_t mantissa = i;
  while (i < s.size() && (isDigit(s[i]) || s[i] == '.')) out += s[i++];
  const std::string_view m = s.substr(mantissa, i - mantissa);
  if (m.find('.') != m.rfind('.') || m.find_first_of("0123456789") == std::string_view::npos) {
    return std::nullopt;
  }
  if (i < s.size()) {
    const char e = s[i];
    if (e != 'e' && e != 'E' && e != 'd' && e != 'D') return std::nullopt;
    out += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) out += s[i++];
    if (i == s.size()) return std::nullopt;
    for (; i < s.size(); ++i) {
      if (!isDigit(s[i])) return std::nullopt;
      out += s[i];
    }
  }
  return out;
}

void checkAgainstLibrary(std::string_view line, AnswerKind kind, const TypedAnswer& got) {
  const std::optional<std::string> text = plainDecimal(trimmed(line));
  if (!text) return;
  double value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size()) return;  // out of range
  const std::string context = std::string(kindName(kind)) + " line " + shown(line) + " -> " +
                              described(got) + " library " + *text;
  if (kind == AnswerKind::Single) {
    // Anything that rounds to a finite float fits, up to half a step beyond the largest.
    const bool fits = std::isfinite(static_cast<float>(value));
    expectProperty(got.status == (fits ? Status::Ok : Status::Overflow),
                   "a decimal Single is Ok when it rounds to a finite float", context);
    if (fits) {
      expectProperty(got.number == static_cast<float>(value),
                     "a decimal Single is the float nearest the library's double", context);
    }
  } else {
    const double whole = std::nearbyint(value);
    const bool fits = whole >= INT16_MIN && whole <= INT16_MAX;
    expectProperty(got.status == (fits ? Status::Ok : Status::Overflow),
                   "a decimal Integer is Ok when it rounds into 16 bits", context);
    if (fits) expectProperty(got.number == whole, "a decimal Integer rounds half to even", context);
  }
}

void checkNumber(std::string_view line, AnswerKind kind, const TypedAnswer& got) {
  const std::string context =
      std::string(kindName(kind)) + " line " + shown(line) + " -> " + described(got);
  expectProperty(got.text.empty(), "a number answer has no text", context);
  checkAgainstLibrary(line, kind, got);
  if (got.status != Status::Ok) {
    expectProperty(got.number == 0.0, "a refused number carries no value", context);
    return;
  }
  char digits[64];
  std::string again;
  if (kind == AnswerKind::Single) {
    const auto f = static_cast<float>(got.number);
    expectProperty(std::isfinite(got.number) && f == got.number, "a Single is a finite float",
                   context);
    again.assign(digits, std::to_chars(digits, digits + sizeof digits, f).ptr);
  } else {
    const double n = got.number;
    expectProperty(n == std::nearbyint(n) && n >= INT16_MIN && n <= INT16_MAX,
                   "an Integer is whole and fits 16 bits", context);
    const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(n));
    again = "&H";
    again.append(digits, std::to_chars(digits, digits + sizeof digits, bits, 16).ptr);
  }
  const TypedAnswer back = parseTypedAnswer(again, kind);
  expectProperty(back.status == Status::Ok && back.number == got.number,
                 "a number written again reads back the same",
                 context + " written " + again + " -> " + described(back));
}

// A text line means: a quoted answer up to the next quote, with nothing but blanks after
// it; or the whole line when it has no comma (a comma starts a second answer).
void checkText(std::string_view line, const TypedAnswer& got) {
  const std::string context = "Text line " + shown(line) + " -> " + described(got);
  const std::string_view s = trimmed(line);
  TypedAnswer expected;
  if (!s.empty() && s.front() == '"') {
    const auto close = s.find('"', 1);
    const bool alone = close == std::string_view::npos || trimmed(s.substr(close + 1)).empty();
    if (alone) expected.text = s.substr(1, close == std::string_view::npos ? s.npos : close - 1);
    expected.status = alone ? Status::Ok : Status::Redo;
  } else if (s.find(',') == std::string_view::npos) {
    expected.text = s;
  } else {
    expected.status = Status::Redo;
  }
  expectProperty(same(got, expected), "a text answer is the quoted text or the whole line",
                 context + " expected " + described(expected));
  if (got.status == Status::Ok && got.text.find('"') == std::string::npos) {
    const TypedAnswer quoted = parseTypedAnswer("\"" + got.text + "\"", AnswerKind::Text);
    expectProperty(same(quoted, got), "a text answer in quotes reads back the same",
                   context + " quoted -> " + described(quoted));
  }
}

}  // namespace
}  // namespace tabulon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tabulon;
  if (size == 0) return 0;
  const AnswerKind kind = data[0] % 3 == 0   ? AnswerKind::Text
                          : data[0] % 3 == 1 ? AnswerKind::Single
                                             : AnswerKind::Integer;
  const std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);
  const TypedAnswer got = parseTypedAnswer(line, kind);
  const TypedAnswer padded = parseTypedAnswer("  " + std::string(line) + " ", kind);
  fuzz::expectProperty(fuzz::same(got, padded), "blanks around a line change nothing",
                       std::string(fuzz::kindName(kind)) + " line " + fuzz::shown(line) + " -> " +
                           fuzz::described(got) + ", with blanks -> " + fuzz::described(padded));
  if (kind == AnswerKind::Text) {
    fuzz::checkText(line, got);
  } else {
    fuzz::checkNumber(line, kind, got);
  }
  return 0;
}
