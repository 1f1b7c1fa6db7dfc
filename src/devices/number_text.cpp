#include "devices/number_text.hpp"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace tabulon {
namespace {

// --- The exact decimal digits of a stored number ------------------------------------------

// |v| = mantissa × 2^exponent, the mantissa odd (or zero, for zero).
struct Binary {
  std::uint64_t mantissa = 0;
  int exponent = 0;
};

Binary binaryOf(double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = -1074;  // subnormals
  if (biased != 0) {
    mantissa |= std::uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  if (mantissa == 0) return {};
  const int zeros = std::countr_zero(mantissa);
  return {mantissa >> zeros, exponent + zeros};
}

// A double has at most 767 significant decimal digits (the smallest subnormal is
// 5^1074 / 10^1074) and a whole part of at most 309; the slow path writes them in whole
// groups of nine.
constexpr int kMaxExactDigits = 800;
using DigitBuffer = std::array<char, kMaxExactDigits>;

// A non-negative decimal number, or the leading digits of one: digits without leading or
// trailing zeros ("0" for zero) and the power of ten of the first digit. The digits live
// in the caller's DigitBuffer.
struct Decimal {
  char* digits = nullptr;
  int count = 0;
  int firstPower = 0;

  bool isZero() const { return digits[0] == '0'; }
};

constexpr std::array<std::uint64_t, 28> kPowersOfFive = [] {
  std::array<std::uint64_t, 28> powers{};
  std::uint64_t p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 5;
  }
  return powers;
}();

// A whole number of up to 2547 bits (a 53-bit mantissa times 5^1074), in 32-bit words,
// least significant first.
class BigWhole {
 public:
  explicit BigWhole(std::uint64_t v) {
    words_[0] = static_cast<std::uint32_t>(v);
    words_[1] = static_cast<std::uint32_t>(v >> 32);
    size_ = words_[1] != 0 ? 2 : 1;
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      carry += std::uint64_t{words_[i]} * factor;
      words_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) words_[size_++] = static_cast<std::uint32_t>(carry);
  }

  void shiftLeft(int bits) {
    const int wordShift = bits / 32;
    const int bitShift = bits % 32;
    if (bitShift != 0) {
      std::uint32_t carry = 0;
      for (int i = 0; i < size_; ++i) {
        const std::uint32_t w = words_[i];
        words_[i] = (w << bitShift) | carry;
        carry = w >> (32 - bitShift);
      }
      if (carry != 0) words_[size_++] = carry;
    }
    if (wordShift != 0) {
      std::copy_backward(words_.begin(), words_.begin() + size_,
                         words_.begin() + size_ + wordShift);
      std::fill_n(words_.begin(), wordShift, 0u);
      size_ += wordShift;
    }
  }

  // Divides in place by 10^9 and returns the remainder: the next nine decimal digits.
  std::uint32_t divideByBillion() {
    constexpr std::uint64_t divisor = 1000000000;
    std::uint64_t remainder = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      const std::uint64_t part = (remainder << 32) | words_[i];
      words_[i] = static_cast<std::uint32_t>(part / divisor);
      remainder = part % divisor;
    }
    while (size_ > 0 && words_[size_ - 1] == 0) --size_;
    return static_cast<std::uint32_t>(remainder);
  }

  void shiftRight(int bits) {
    const int wordShift = std::min(bits / 32, size_);
    const int bitShift = bits % 32;
    std::copy(words_.begin() + wordShift, words_.begin() + size_, words_.begin());
    size_ -= wordShift;
    if (bitShift != 0) {
      for (int i = 0; i < size_; ++i) {
        const std::uint32_t higher = i + 1 < size_ ? words_[i + 1] : 0;
        words_[i] = (words_[i] >> bitShift) | (higher << (32 - bitShift));
      }
    }
    while (size_ > 0 && words_[size_ - 1] == 0) --size_;
  }

  bool isZero() const { return size_ == 0; }

 private:
  std::array<std::uint32_t, 81> words_{};
  int size_ = 0;
};

// The digits of mantissa × 2^exponent at the place 10^lastPlace and above, written
// backwards from the buffer's end; none for zero. A whole value gives all its digits; for
// a fraction, mantissa × 5^f / 2^(k - f) is the value times 10^f with the digits below the
// point dropped, f being k (all of them) or -lowestPlace when fewer will do.
char* writeBigDigits(Binary b, int lowestPlace, DigitBuffer& buffer, int& lastPlace) {
  BigWhole whole(b.mantissa);
  lastPlace = 0;
  if (b.exponent >= 0) {
    whole.shiftLeft(b.exponent);
  } else {
    const int k = -b.exponent;
    const int fives = std::clamp(-lowestPlace, 0, k);
    constexpr std::uint32_t kFiveToThirteen = 1220703125;
    int f = fives;
    for (; f >= 13; f -= 13) whole.multiply(kFiveToThirteen);
    whole.multiply(static_cast<std::uint32_t>(kPowersOfFive[f]));
    whole.shiftRight(k - fives);
    lastPlace = -fives;
  }
  char* p = buffer.data() + buffer.size();
  while (!whole.isZero()) {
    std::uint32_t group = whole.divideByBillion();
    for (int i = 0; i < 9; ++i) {
      *--p = static_cast<char>('0' + group % 10);
      group /= 10;
    }
  }
  while (p != buffer.data() + buffer.size() && *p == '0') ++p;
  return p;
}

// The digits of |v| from its first down to the place 10^lowestPlace, or to its last if
// that comes first; the digits below are dropped. Rounding half away from zero looks only
// at the first digit it drops, so these digits round as all of them would, as long as
// lowestPlace lies below the kept places. Whole numbers below 2^64 and values whose digits
// fit 64 bits (1234.5678f is 20226132 × 5^14 / 10^14) come whole from one integer; the
// rest take the long way through BigWhole.
Decimal leadingDigits(double v, int lowestPlace, DigitBuffer& buffer) {
  const Binary b = binaryOf(v);
  const auto zero = [&](int place) {
    buffer[0] = '0';
    return Decimal{buffer.data(), 1, place};
  };
  if (b.mantissa == 0) return zero(0);
  int lastPlace = b.exponent < 0 ? b.exponent : 0;  // place of the last digit written
  char* first = buffer.data();
  char* last = nullptr;
  if (b.exponent >= 0 && std::bit_width(b.mantissa) + b.exponent <= 64) {
    last = std::to_chars(first, first + 20, b.mantissa << b.exponent).ptr;
  } else if (b.exponent < 0 && -b.exponent < static_cast<int>(kPowersOfFive.size()) &&
             b.mantissa <= std::numeric_limits<std::uint64_t>::max() / kPowersOfFive[-b.exponent]) {
    last = std::to_chars(first, first + 20, b.mantissa * kPowersOfFive[-b.exponent]).ptr;
  } else {
    first = writeBigDigits(b, lowestPlace, buffer, lastPlace);
    last = buffer.data() + buffer.size();
    if (first == last) return zero(lastPlace);
  }
  const int written = static_cast<int>(last - first);
  while (last[-1] == '0') --last;
  return {first, static_cast<int>(last - first), lastPlace + written - 1};
}

// A place at or below the first digit of |v|, which must not be zero.
int firstPlaceAtLeast(double v) {
  // 2^e <= |v|, so the first digit is at floor(e × log10 2) or above; one lower covers
  // the rounding of the product.
  return static_cast<int>(std::floor(std::ilogb(v) * 0.30102999566398120)) - 1;
}

// Keeps the digits down to the place 10^lastPower, rounding half away from zero, and drops
// trailing zeros. The result may gain a place in front (9.96 -> 10) or become zero.
void roundAtPower(Decimal& d, int lastPower) {
  const int keep = d.firstPower - lastPower + 1;
  if (keep >= d.count) return;
  if (keep <= 0) {
    // Everything lies below the kept place: only a first digit of 5 or more at the place
    // just below it rounds up, to a single unit at lastPower.
    d.digits[0] = keep == 0 && d.digits[0] >= '5' ? '1' : '0';
    d.count = 1;
    d.firstPower = lastPower;
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') --i;
    if (i < 0) {
      d.digits[0] = '1';
      d.count = 1;
      ++d.firstPower;
      return;
    }
    ++d.digits[i];
    d.count = i + 1;
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
}

// --- Writing the text ---------------------------------------------------------------------

char* put(char* out, const char* from, int count) {
  return std::copy_n(from, count, out);
}

char* fill(char* out, int count, char c) {
  return count > 0 ? std::fill_n(out, count, c) : out;
}

bool isFloating(NumberKind kind) {
  return kind == NumberKind::Single || kind == NumberKind::Double;
}

// "1234", "1.234568E+07", ".001", or in exponent form even where fixed form would do.
char* writeMagnitude(char* out, Number value, bool exponentForm) {
  if (!isFloating(value.kind) && !exponentForm) {
    return std::to_chars(out, out + 24, static_cast<long long>(std::fabs(value.value))).ptr;
  }
  if (!std::isfinite(value.value)) return put(out, std::isnan(value.value) ? "NAN" : "INF", 3);
  const bool single = value.kind != NumberKind::Double;
  const int significant = single ? 7 : 16;
  if (value.value == 0) return put(out, "0", 1);
  DigitBuffer buffer;
  Decimal d = leadingDigits(value.value, firstPlaceAtLeast(value.value) - significant - 1, buffer);
  roundAtPower(d, d.firstPower - significant + 1);
  const int n = d.count;
  const int e = d.firstPower - n + 1;  // place of the last significant digit
  if (!exponentForm && e >= -significant && e <= significant && n + e <= significant) {
    if (n + e <= 0) {
      *out++ = '.';
      return put(fill(out, -(n + e), '0'), d.digits, n);
    }
    if (e >= 0) return fill(put(out, d.digits, n), e, '0');
    out = put(out, d.digits, n + e);
    *out++ = '.';
    return put(out, d.digits + n + e, -e);
  }
  *out++ = d.digits[0];
  if (n > 1) {
    *out++ = '.';
    out = put(out, d.digits + 1, n - 1);
  }
  const int exponent = d.firstPower;
  *out++ = single ? 'E' : 'D';
  *out++ = exponent < 0 ? '-' : '+';
  if (std::abs(exponent) < 10) *out++ = '0';
  return std::to_chars(out, out + 4, std::abs(exponent)).ptr;
}

// Sign place, then up to 16 digits, a point and "D+308".
constexpr std::size_t kPlainTextCapacity = 32;

char* writePlain(char* out, Number value) {
  *out++ = value.value < 0 ? '-' : ' ';
  return writeMagnitude(out, value, false);
}

// What a picture asks for: "####,.##" has 5 integer positions with separators and 2
// fraction digits.
struct PictureShape {
  int integerPositions = 0;
  int fractionDigits = 0;
  bool separators = false;
  bool point = false;
};

PictureShape shapeOf(std::string_view picture) {
  PictureShape shape;
  for (char c : picture) {
    if (c == '.') {
      shape.point = true;
    } else if (shape.point) {
      ++shape.fractionDigits;
    } else {
      ++shape.integerPositions;
      if (c == ',') shape.separators = true;
    }
  }
  return shape;
}

// The longest picture text: the integer field or an overflow of up to 4 more positions
// after "%", or "%", a sign and the exponent form, then the point and fraction digits.
std::size_t pictureTextCapacity(std::string_view picture) {
  return picture.size() + 32;
}

char* writePicture(char* out, std::string_view picture, Number value) {
  const PictureShape shape = shapeOf(picture);
  if (!std::isfinite(value.value)) {
    *out++ = '%';
    if (value.value < 0) *out++ = '-';
    return writeMagnitude(out, value, true);
  }
  DigitBuffer buffer;
  Decimal d = leadingDigits(value.value, -shape.fractionDigits - 1, buffer);
  roundAtPower(d, -shape.fractionDigits);
  const bool negative = value.value < 0 && !d.isZero();

  // The whole part's digits sit at places firstPower down to 0; none means zero.
  const int wholeDigits = !d.isZero() && d.firstPower >= 0 ? d.firstPower + 1 : 0;
  const int groupMarks = shape.separators && wholeDigits > 0 ? (wholeDigits - 1) / 3 : 0;
  const int needed = wholeDigits + groupMarks + (negative ? 1 : 0);

  const auto digitAt = [&](int power) {
    const int index = d.firstPower - power;
    return index >= 0 && index < d.count ? d.digits[index] : '0';
  };
  const auto writeWhole = [&](char* to) {
    for (int i = 0; i < wholeDigits; ++i) {
      if (groupMarks > 0 && i > 0 && (wholeDigits - i) % 3 == 0) *to++ = ',';
      *to++ = digitAt(wholeDigits - 1 - i);
    }
    return to;
  };
  const auto writeFraction = [&](char* to) {
    if (!shape.point) return to;
    *to++ = '.';
    for (int power = -1; power >= -shape.fractionDigits; --power) *to++ = digitAt(power);
    return to;
  };

  if (needed > shape.integerPositions) {
    *out++ = '%';
    if (negative) *out++ = '-';
    if (needed - shape.integerPositions > 4) {
      return writeMagnitude(out, value, true);
    }
    return writeFraction(writeWhole(out));
  }
  const bool zeroWhole = wholeDigits == 0 && needed < shape.integerPositions;
  out = fill(out, shape.integerPositions - needed - (zeroWhole ? 1 : 0), ' ');
  if (negative) *out++ = '-';
  if (zeroWhole) *out++ = '0';
  return writeFraction(writeWhole(out));
}

}  // namespace

char* NumberBuffer::reserve(std::size_t size) {
  if (size <= inline_.size()) return inline_.data();
  spill_.resize(size);
  return spill_.data();
}

std::string_view plainNumberText(Number value, NumberBuffer& buffer) {
  char* first = buffer.reserve(kPlainTextCapacity);
  return {first, static_cast<std::size_t>(writePlain(first, value) - first)};
}

std::string plainNumberText(Number value) {
  char text[kPlainTextCapacity];
  return {text, writePlain(text, value)};
}

std::string_view bareNumberText(Number value, NumberBuffer& buffer) {
  return plainNumberText(value, buffer).substr(1);
}

std::string bareNumberText(Number value) {
  NumberBuffer buffer;
  return std::string(bareNumberText(value, buffer));
}

std::string_view formatPicture(std::string_view picture, Number value, NumberBuffer& buffer) {
  char* first = buffer.reserve(pictureTextCapacity(picture));
  return {first, static_cast<std::size_t>(writePicture(first, picture, value) - first)};
}

std::string formatPicture(std::string_view picture, Number value) {
  NumberBuffer buffer;
  return std::string(formatPicture(picture, value, buffer));
}

}  // namespace tabulon
