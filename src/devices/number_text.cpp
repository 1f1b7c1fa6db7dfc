#include "devices/number_text.hpp"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tabulon {
namespace {

// A non-negative decimal number as digits and the power of ten of its first digit.
struct Decimal {
  std::string digits;  // no leading zeros; "0" for zero
  int firstPower = 0;  // 10^firstPower is the place of digits[0]
};

// The exact decimal value of |v|. glibc writes every digit of a binary floating-point
// number exactly when asked for enough of them: a float has at most 112 significant
// decimal digits, a double at most 767.
Decimal exactDecimal(double v, NumberKind kind) {
  v = std::fabs(v);
  if (v == 0.0) return {"0", 0};
  const int precision = kind == NumberKind::Double ? 800 : 120;
  std::vector<char> buf(precision + 32);
  std::snprintf(buf.data(), buf.size(), "%.*e", precision, v);
  std::string text(buf.data());
  const auto ePos = text.find('e');
  Decimal d;
  d.firstPower = std::atoi(text.c_str() + ePos + 1);
  d.digits.reserve(ePos);
  for (std::size_t i = 0; i < ePos; ++i) {
    if (text[i] != '.') d.digits.push_back(text[i]);
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps the digits down to the place 10^lastPower, rounding half away from zero.
// The result may gain a digit in front (9.96 -> 10.0).
Decimal roundAtPower(const Decimal& d, int lastPower) {
  const int keep = d.firstPower - lastPower + 1;
  if (keep <= 0) {
    // Everything lies below the kept place: only a first digit of 5 or more at the
    // place just below it rounds up, to a single unit at lastPower.
    if (keep == 0 && d.digits[0] >= '5') return {"1", lastPower};
    return {"0", lastPower};
  }
  if (static_cast<std::size_t>(keep) >= d.digits.size()) return d;
  Decimal r{d.digits.substr(0, keep), d.firstPower};
  if (d.digits[keep] >= '5') {
    int i = keep - 1;
    while (i >= 0 && r.digits[i] == '9') r.digits[i--] = '0';
    if (i >= 0) {
      ++r.digits[i];
    } else {
      r.digits.insert(r.digits.begin(), '1');
      ++r.firstPower;
    }
  }
  return r;
}

bool isFloating(NumberKind kind) {
  return kind == NumberKind::Single || kind == NumberKind::Double;
}

std::string magnitudeText(Number value, bool exponentForm = false) {
  if (!isFloating(value.kind) && !exponentForm) {
    return std::to_string(static_cast<long long>(std::fabs(value.value)));
  }
  const bool single = value.kind != NumberKind::Double;
  const int significant = single ? 7 : 16;
  Decimal d = exactDecimal(value.value, value.kind);
  if (d.digits == "0") return "0";
  d = roundAtPower(d, d.firstPower - significant + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  const int n = static_cast<int>(d.digits.size());
  const int e = d.firstPower - n + 1;  // place of the last significant digit
  if (!exponentForm && e >= -significant && e <= significant && n + e <= significant) {
    if (n + e <= 0) return "." + std::string(-(n + e), '0') + d.digits;
    if (e >= 0) return d.digits + std::string(e, '0');
    return d.digits.substr(0, n + e) + "." + d.digits.substr(n + e);
  }
  std::string text = d.digits.substr(0, 1);
  if (n > 1) text += "." + d.digits.substr(1);
  const int exponent = n + e - 1;
  char tail[16];
  std::snprintf(tail, sizeof tail, "%c%c%02d", single ? 'E' : 'D', exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return text + tail;
}

std::string groupThousands(const std::string& digits) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

std::string plainNumberText(Number value) {
  return (value.value < 0 ? "-" : " ") + magnitudeText(value);
}

std::string bareNumberText(Number value) {
  return plainNumberText(value).substr(1);
}

std::string formatPicture(std::string_view picture, Number value) {
  int integerPositions = 0;
  int fractionDigits = 0;
  bool separators = false;
  bool afterPoint = false;
  for (char c : picture) {
    if (c == '.') {
      afterPoint = true;
    } else if (afterPoint) {
      ++fractionDigits;
    } else {
      ++integerPositions;
      if (c == ',') separators = true;
    }
  }

  const Decimal rounded = roundAtPower(exactDecimal(value.value, value.kind), -fractionDigits);
  // Split the rounded digits into whole part and fraction digits.
  std::string whole;
  std::string fraction;
  for (int power = std::max(rounded.firstPower, 0); power >= -fractionDigits; --power) {
    const int index = rounded.firstPower - power;
    const char digit =
        index >= 0 && index < static_cast<int>(rounded.digits.size()) ? rounded.digits[index] : '0';
    (power >= 0 ? whole : fraction).push_back(digit);
  }
  while (whole.size() > 1 && whole.front() == '0') whole.erase(whole.begin());
  const bool isZero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
  const bool negative = value.value < 0 && !isZero;

  std::string integerText = whole == "0" ? "" : (separators ? groupThousands(whole) : whole);
  if (negative) integerText.insert(integerText.begin(), '-');
  const std::string fractionText = afterPoint ? "." + fraction : "";

  const int needed = static_cast<int>(integerText.size());
  if (needed > integerPositions) {
    if (needed - integerPositions <= 4) return "%" + integerText + fractionText;
    return std::string("%") + (negative ? "-" : "") + magnitudeText(value, true);
  }
  if (whole == "0" && needed < integerPositions) integerText.insert(negative ? 1 : 0, "0");
  return std::string(integerPositions - integerText.size(), ' ') + integerText + fractionText;
}

}  // namespace tabulon
