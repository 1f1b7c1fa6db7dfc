// Number text for any value of every kind, plainly and through every picture the sheets
// use, checked against the value itself: the digits printed, read back, are the exact
// stored value rounded half away from zero (to 7 or 16 significant digits plainly, to the
// picture's fraction digits in a picture), the sign shows only on a value that stays
// negative, separators group by three, and a picture's text is exactly as wide as the
// picture unless it overflows with "%". The exact values come from the C++ library's
// fixed-point digits, not from the formatter's own arithmetic.
//   Single 12345678 plainly -> " 1.234568E+07": digits 1234568, 10^1 -> 12345680
//   ("######,.##", 12345.678) -> " 12,345.68": width 10, digits 1234568 at 10^-2

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "devices/number_text.hpp"
#include "property.hpp"

namespace tabulon::fuzz {
namespace {

constexpr std::string_view kPictures[] = {
    "#",
    "##",
    "###",
    "####",
    "####,",
    "#,###",
    "##,###",
    "###,###",
    "#,###,###",
    "###,###,###",
    "####,.#",
    "####,.##",
    "####,.###",
    "######,.#",
    "######,.##",
    "######,.###",
    "########,.##",
    "########,.####",
    "#########,.######",
};

const char* kindName(NumberKind kind) {
  switch (kind) {
    case NumberKind::Integer:
      return "Integer";
    case NumberKind::LongInteger:
      return "LongInteger";
    case NumberKind::Single:
      return "Single";
    case NumberKind::Double:
      return "Double";
  }
  return "?";
}

std::string describe(Number n) {
  char text[64];
  std::snprintf(text, sizeof text, "%s %.17g", kindName(n.kind), n.value);
  return text;
}

// Adds one unit in the last place of a string of decimal digits; may grow it by a digit.
std::string incremented(std::string digits) {
  int i = static_cast<int>(digits.size()) - 1;
  while (i >= 0 && digits[i] == '9') digits[i--] = '0';
  if (i < 0) return "1" + digits;
  ++digits[i];
  return digits;
}

// |v| exactly, as whole digits and all fraction digits. A double's exact value has at
// most 1074 fraction digits.
struct Exact {
  std::string whole;
  std::string fraction;
};

Exact exactOf(double v) {
  static char buffer[1500];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::fixed, 1080);
  const std::string text(buffer, end.ptr);
  const auto point = text.find('.');
  Exact e{text.substr(0, point), text.substr(point + 1)};
  while (!e.fraction.empty() && e.fraction.back() == '0') e.fraction.pop_back();
  return e;
}

// A decimal as significant digits D (no leading or trailing zeros) times 10^e; zero is
// ("0", 0).
struct Scientific {
  std::string digits = "0";
  int e = 0;
  bool operator==(const Scientific&) const = default;
};

std::string describe(const Scientific& s) {
  return s.digits + "e" + std::to_string(s.e);
}

Scientific normalised(std::string digits, int e) {
  const auto first = digits.find_first_not_of('0');
  if (first == std::string::npos) return {};
  digits.erase(0, first);
  while (digits.back() == '0') {
    digits.pop_back();
    ++e;
  }
  return {digits, e};
}

// |v| rounded half away from zero to `significant` digits.
Scientific roundedSignificant(const Exact& x, int significant) {
  const std::string all = x.whole + x.fraction;
  const auto first = all.find_first_not_of('0');
  if (first == std::string::npos) return {};
  std::string kept = all.substr(first, significant);
  kept.resize(significant, '0');
  // all[i] stands for 10^(whole size - 1 - i).
  const int lastPower = static_cast<int>(x.whole.size()) - static_cast<int>(first) - significant;
  const std::size_t next = first + significant;
  if (next < all.size() && all[next] >= '5') kept = incremented(kept);
  return normalised(kept, lastPower);
}

// |v| rounded half away from zero to `places` fraction digits: whole and fraction digits.
Exact roundedPlaces(const Exact& x, int places) {
  std::string fraction = x.fraction;
  fraction.resize(places + 1, '0');
  const bool up = fraction[places] >= '5';
  fraction.resize(places);
  std::string digits = x.whole + fraction;
  if (up) digits = incremented(digits);
  Exact r{digits.substr(0, digits.size() - places), digits.substr(digits.size() - places)};
  r.whole.erase(0, std::min(r.whole.find_first_not_of('0'), r.whole.size() - 1));
  return r;
}

bool allDigits(std::string_view s) {
  return s.find_first_not_of("0123456789") == std::string_view::npos;
}

int toInt(std::string_view digits) {
  int n = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), n);
  return n;
}

// Reads a magnitude written in fixed or exponent form back into digits and a power of
// ten; `form` says which form it was, empty when the text is neither.
Scientific readBack(std::string_view text, char letter, std::string& form) {
  const auto letterAt = text.find(letter);
  form.clear();
  if (letterAt != std::string_view::npos) {
    const std::string_view mantissa = text.substr(0, letterAt);
    const std::string_view exponent = text.substr(letterAt + 1);
    const bool wellFormed =
        !mantissa.empty() && allDigits(mantissa.substr(0, 1)) && mantissa[0] != '0' &&
        (mantissa.size() == 1 || (mantissa.size() > 2 && mantissa[1] == '.' &&
                                  allDigits(mantissa.substr(2)) && mantissa.back() != '0')) &&
        exponent.size() >= 3 && (exponent[0] == '+' || exponent[0] == '-') &&
        allDigits(exponent.substr(1));
    if (!wellFormed) return {};
    form = "exponent";
    std::string digits(mantissa.substr(0, 1));
    if (mantissa.size() > 2) digits += mantissa.substr(2);
    const int power = toInt(exponent.substr(1)) * (exponent[0] == '-' ? -1 : 1);
    return normalised(digits, power - static_cast<int>(digits.size()) + 1);
  }
  const auto point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  const bool wellFormed =
      allDigits(whole) && allDigits(fraction) && !(whole.empty() && fraction.empty()) &&
      (point == std::string_view::npos || (!fraction.empty() && fraction.back() != '0')) &&
      (whole.empty() || whole == "0" || whole[0] != '0') &&
      !(whole == "0" && point != std::string_view::npos);
  if (!wellFormed) return {};
  form = "fixed";
  return normalised(std::string(whole) + std::string(fraction), -static_cast<int>(fraction.size()));
}

void checkPlainText(Number n) {
  const std::string text = plainNumberText(n);
  const std::string context = describe(n) + " -> " + shown(text);
  expectProperty(!text.empty() && text[0] == (n.value < 0 ? '-' : ' '),
                 "the sign place is '-' for a negative value, else a blank", context);
  const std::string_view magnitude = std::string_view(text).substr(1);
  if (n.kind == NumberKind::Integer || n.kind == NumberKind::LongInteger) {
    expectProperty(magnitude == std::to_string(std::llabs(static_cast<long long>(n.value))),
                   "a whole kind prints its digits", context);
    return;
  }
  const bool single = n.kind == NumberKind::Single;
  const int significant = single ? 7 : 16;
  std::string form;
  const Scientific got = readBack(magnitude, single ? 'E' : 'D', form);
  expectProperty(!form.empty(), "plain text is in fixed or exponent form", context);
  const Scientific expected = roundedSignificant(exactOf(n.value), significant);
  expectProperty(got == expected, "plain text reads back as the value rounded half away from zero",
                 context + " read " + describe(got) + " expected " + describe(expected));
  // Fixed form is used whenever it needs no more digit places than the kind's precision.
  const int count = static_cast<int>(expected.digits.size());
  const int e = expected.e;
  const int fixedPlaces = e >= 0 ? count + e : count + e <= 0 ? -e : count;
  const bool fixed = expected.digits == "0" || fixedPlaces <= significant;
  expectProperty(form == (fixed ? "fixed" : "exponent"), "fixed form whenever it fits",
                 context + " form " + form);
}

std::string grouped(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

void checkPicture(std::string_view picture, Number n) {
  const std::string text = formatPicture(picture, n);
  const std::string context = shown(picture) + " " + describe(n) + " -> " + shown(text);
  const auto point = picture.find('.');
  const int positions = static_cast<int>(std::min(point, picture.size()));
  const int places =
      point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
  const bool separators = picture.substr(0, positions).find(',') != std::string_view::npos;

  const Exact rounded = roundedPlaces(exactOf(n.value), places);
  const bool isZero =
      rounded.whole == "0" && rounded.fraction.find_first_not_of('0') == std::string::npos;
  const std::string sign = n.value < 0 && !isZero ? "-" : "";
  const std::string integer = sign + (separators ? grouped(rounded.whole) : rounded.whole);
  const std::string fraction = point == std::string_view::npos ? "" : "." + rounded.fraction;
  // The integer part is "0" only when there is room for it.
  const std::string needed = sign + (rounded.whole == "0" ? ""
                                     : separators         ? grouped(rounded.whole)
                                                          : rounded.whole);
  const int neededPositions = static_cast<int>(needed.size());

  if (neededPositions <= positions) {
    expectProperty(text.size() == picture.size(), "the text is as wide as the picture", context);
    const std::string body = neededPositions < positions && rounded.whole == "0" ? integer : needed;
    expectProperty(text == std::string(positions - body.size(), ' ') + body + fraction,
                   "blanks, then the sign and the rounded digits, grouped by three when the "
                   "picture has a comma",
                   context + " expected " +
                       shown(std::string(positions - body.size(), ' ') + body + fraction));
    return;
  }
  expectProperty(text[0] == '%', "a number wider than its field starts with %", context);
  if (neededPositions - positions <= 4) {
    expectProperty(text == "%" + needed + fraction, "a little too wide: % and the number in full",
                   context);
    return;
  }
  const bool single = n.kind != NumberKind::Double;
  expectProperty(text.substr(0, 1 + sign.size()) == "%" + sign, "far too wide: % and the sign",
                 context);
  std::string form;
  const Scientific got =
      readBack(std::string_view(text).substr(1 + sign.size()), single ? 'E' : 'D', form);
  const Scientific expected = roundedSignificant(exactOf(n.value), single ? 7 : 16);
  expectProperty(form == "exponent" && got == expected, "far too wide: the number in exponent form",
                 context + " read " + describe(got) + " expected " + describe(expected));
}

// Bytes into a value: raw bits of the kind, or a whole number over a power of ten (the
// shape of the sheets' own values, and of the halves that rounding must push up).
Number numberFrom(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[8] = {};
  std::memcpy(bytes, data + 1, std::min<std::size_t>(size - 1, 8));
  const int kind = data[0] & 3;
  if (data[0] & 4) {
    std::int64_t whole = 0;
    std::memcpy(&whole, bytes, 8);
    const int scale = (data[0] >> 3) % 10;
    const double v = static_cast<double>(whole % 100'000'000'000'000) / std::pow(10.0, scale);
    switch (kind) {
      case 0:
        return Number(static_cast<std::int16_t>(whole));
      case 1:
        return Number(static_cast<std::int32_t>(whole));
      case 2:
        return Number(static_cast<float>(v));
      default:
        return Number(v);
    }
  }
  switch (kind) {
    case 0: {
      std::int16_t v = 0;
      std::memcpy(&v, bytes, sizeof v);
      return Number(v);
    }
    case 1: {
      std::int32_t v = 0;
      std::memcpy(&v, bytes, sizeof v);
      return Number(v);
    }
    case 2: {
      float v = 0;
      std::memcpy(&v, bytes, sizeof v);
      return Number(v);
    }
    default: {
      double v = 0;
      std::memcpy(&v, bytes, sizeof v);
      return Number(v);
    }
  }
}

}  // namespace
}  // namespace tabulon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tabulon::fuzz;
  if (size < 2) return 0;
  const tabulon::Number n = numberFrom(data + 1, size - 1);
  // Sheets never hold an infinity or a NaN: nothing is divided by zero.
  if (!std::isfinite(n.value)) return 0;
  checkPlainText(n);
  checkPicture(kPictures[data[0] % std::size(kPictures)], n);
  return 0;
}
