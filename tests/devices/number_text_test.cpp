/*
 * Checks how numbers become text: plain text with a sign place and up to seven digits for a Single
 * or sixteen for a Double, using E or D exponents beyond that, and pictures of # positions with
 * comma grouping, a fixed count of fraction digits and a leading % on overflow. Fixed cases pin
 * exact strings. A slow reference then takes every decimal digit of the stored value from
 * to_chars, rounds them as a string, and is compared against the real functions on thousands of
 * random Singles, Doubles and integers over every worksheet picture. The last test repeats cases
 * under a decimal-comma locale fixture.
 */
#include "devices/number_text.hpp"
#include "decimal_comma.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace tabulon {
namespace {

// Number is built from int16, int32, float or double literals, so cases can list plain values of
// each kind.
struct PlainCase {
  Number value;
  const char* text;
};

TEST(PlainNumberText, WritesSignPlaceAndSevenOrSixteenDigits) {
  // Seven significant digits for a Single, sixteen for a Double. 12345678 needs eight, so it
  // rounds to 1.234568 and switches to E+07; 0.0000001 still fits fixed, while 0.00000015 needs
  // eight places and goes to E-07.
  const PlainCase cases[] = {
      {0.0f, " 0"},
      {-5.0f, "-5"},
      {0.25f, " .25"},
      {-0.25f, "-.25"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {3.14159265f, " 3.141593"},
      {1000000.0f, " 1000000"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {0.001f, " .001"},
      {0.0000001f, " .0000001"},
      {0.00000015f, " 1.5E-07"},
      {0.01234567f, " 1.234567E-02"},
      {123456789.0f, " 1.234568E+08"},
      {99970000.0f, " 9.997E+07"},
      {std::int16_t{7}, " 7"},
      {std::int16_t{-32768}, "-32768"},
      {std::int32_t{-86390}, "-86390"},
      {0.1, " .1"},
      {1.0 / 3.0, " .3333333333333333"},
      {1e17, " 1D+17"},
      {9999999.5f, " 1E+07"},  // rounding carries into a new digit
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plainNumberText(c.value), c.text) << "value " << c.value.value;
  }
}

TEST(PlainNumberText, NumberStringIsTheSameTextAndBareTextDropsTheSignPlace) {
  // Each value must give the same text through all four functions, with and without a buffer.
  const Number values[] = {std::int16_t{7}, std::int16_t{-12}, 0.25f, -1234.5f, 1e17, -0.0f};
  for (const Number& value : values) {
    const std::string plain = plainNumberText(value);
    EXPECT_EQ(numberString(value), plain) << "value " << value.value;
    // The first character is the sign place, so bare text of a negative number loses its minus:
    // -12 gives "12".
    EXPECT_EQ(bareNumberText(value), plain.substr(1)) << "value " << value.value;
    // The buffer is reused across all values and must not change any text.
    NumberBuffer buffer;
    EXPECT_EQ(plainNumberText(value, buffer), plain) << "value " << value.value;
    EXPECT_EQ(bareNumberText(value, buffer), plain.substr(1)) << "value " << value.value;
  }
  EXPECT_EQ(bareNumberText(std::int16_t{12}), "12");
  EXPECT_EQ(bareNumberText(std::int16_t{-12}), "12");
}

struct PictureCase {
  const char* picture;
  Number value;
  const char* text;
};

TEST(FormatPicture, RightAlignsRoundsAndOverflows) {
  // Commas count as integer positions and turn on grouping wherever they stand before the point.
  // Text wider than the positions gets a leading %; up to four extra characters print in full,
  // more switch to exponent form, so 123456 in "##" gives %123456 but 1234567 gives %1.234567E+06.
  // 123456789 as a Single is stored as 123456792.
  const PictureCase cases[] = {
      {"##", 5.0f, " 5"},
      {"##", 12.0f, "12"},
      {"##", 123.0f, "%123"},
      {"##", -5.0f, "-5"},
      {"##", -12.0f, "%-12"},
      {"##", 0.0f, " 0"},
      {"##", 2.5f, " 3"},
      {"###", 7.0f, "  7"},
      {"#,###", 1234.0f, "1,234"},
      {"####,", 1234.0f, "1,234"},
      {"####,", 12345.0f, "%12,345"},
      {"##,###", 12345.0f, "12,345"},
      {"#,###,###", 1234567.0f, "1,234,567"},
      {"#,###,###", 12345.0f, "   12,345"},
      {"#,###,###", -12345.0f, "  -12,345"},
      {"###,###,###", 98765432.0f, " 98,765,432"},
      {"###,###,###", 123456789.0f, "123,456,792"},
      {"###,###,###", 9999.0f * 9998.0f, " 99,970,000"},
      {"###,###,###", -99970000.0f, "-99,970,000"},
      {"###,###", -19998.0f, "-19,998"},
      {"####,.##", 1234.5f, "1,234.50"},
      {"####,.##", 0.25f, "    0.25"},
      {"####,.##", -0.25f, "   -0.25"},
      {"######,.##", 12345.678f, " 12,345.68"},
      {"#.#", 2.35f, "2.3"},  // the Single is just below 2.35
      {"#.#", 2.25f, "2.3"},  // exact halves round away from zero
      {"##", 123456.0f, "%123456"},
      {"##", 1234567.0f, "%1.234567E+06"},
      {"##", -123456.0f, "%-1.23456E+05"},
      {"#", 9.5f, "%10"},                 // rounding carries into a new digit
      {"####,.##", 0.125f, "    0.13"},   // an exact half at the last fraction digit
      {"####,.##", -0.004f, "    0.00"},  // rounds to zero: no sign
      {"########,.####", 0.0001, "        0.0001"},
      {"#########,.######", 12345678.123456, "12,345,678.123456"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatPicture(c.picture, c.value), c.text)
        << "picture \"" << c.picture << "\" value " << c.value.value;
  }
}

// --- The fast text against a slow exact reference -----------------------------------------
//
// The reference takes every digit of the stored value from to_chars at full precision and
// rounds them as a string: slow, plain, and sharing no code with the fast path.

struct SlowDecimal {
  std::string digits;  // no leading or trailing zeros; "0" for zero
  // Power of ten of the first digit: 1234.5 is digits 12345 with firstPower 3.
  int firstPower = 0;
};

// Gives the exact decimal expansion of |v|: scientific to_chars with enough precision prints every
// digit of the binary value, and the digits before the e are kept without the point.
SlowDecimal slowExactDecimal(double v) {
  v = std::fabs(v);
  if (v == 0.0) return {"0", 0};
  // Enough digits for all of them: a value below 2^52 has at most 20 + k significant
  // digits when its last bit is 2^-k, and a larger one is whole.
  const int top = std::ilogb(v);
  const int precision = 20 + (top < 52 ? 52 - top : top / 3);
  // The extra 16 bytes hold the first digit, the point and the exponent.
  std::vector<char> text(precision + 16);
  const auto end = std::to_chars(text.data(), text.data() + text.size(), v,
                                 std::chars_format::scientific, precision)
                       .ptr;
  const std::string printed(text.data(), end);
  const auto ePos = printed.find('e');
  SlowDecimal d;
  // The printed exponent is the power of the first digit: 1.25e-01 gives firstPower -1 and digits
  // 125.
  d.firstPower = std::stoi(printed.substr(ePos + 1));
  for (std::size_t i = 0; i < ePos; ++i) {
    if (printed[i] != '.') d.digits.push_back(printed[i]);
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Rounds the exact digits half up in magnitude so the last one kept has power lastPower. keep
// counts digits from the first: 12345 with firstPower 3 and lastPower 1 keeps 123, and the next
// digit 4 rounds down.
SlowDecimal slowRound(const SlowDecimal& d, int lastPower) {
  const int keep = d.firstPower - lastPower + 1;
  // No digit reaches lastPower: the result is 0 or 1 there, and only keep 0 can round up since the
  // first digit then sits one place below. 0.6 to whole units has keep 0 and gives 1.
  if (keep <= 0) return {keep == 0 && d.digits[0] >= '5' ? "1" : "0", lastPower};
  // Nothing to cut: no digit lies below lastPower.
  if (static_cast<std::size_t>(keep) >= d.digits.size()) return d;
  SlowDecimal r{d.digits.substr(0, keep), d.firstPower};
  if (d.digits[keep] >= '5') {
    int i = keep - 1;
    while (i >= 0 && r.digits[i] == '9') r.digits[i--] = '0';
    if (i >= 0) {
      ++r.digits[i];
    } else {
      // Every kept digit was 9: 999 carries into 1000 and the first power rises by one.
      r.digits.insert(r.digits.begin(), '1');
      ++r.firstPower;
    }
  }
  while (r.digits.size() > 1 && r.digits.back() == '0') r.digits.pop_back();
  return r;
}

// Writes the unsigned text: integers print whole unless exponent form is asked for; floats round
// to 7 or 16 significant digits, then print fixed when they fit that many places, else as a
// mantissa with E or D and at least two exponent digits.
std::string slowMagnitude(Number value, const SlowDecimal& exact, bool exponentForm) {
  const bool floating = value.kind == NumberKind::Single || value.kind == NumberKind::Double;
  if (!floating && !exponentForm) return std::to_string(std::llabs(std::llround(value.value)));
  const bool single = value.kind != NumberKind::Double;
  const int significant = single ? 7 : 16;
  if (exact.digits == "0") return "0";
  const SlowDecimal d = slowRound(exact, exact.firstPower - significant + 1);
  const int n = static_cast<int>(d.digits.size());
  // e is the power of the last kept digit: 1.25 is digits 125 with firstPower 0, so e is -2.
  const int e = d.firstPower - n + 1;
  // 12345678 as a Single rounds to 1234568 with e = 1, so n + e is 8, over 7, and exponent form
  // follows; 10000000 has n 1 and e 7 and ends as 1E+07 the same way.
  if (!exponentForm && e >= -significant && e <= significant && n + e <= significant) {
    // Below one the text starts with the point and -(n + e) zeros: digits 1 with e -3 give .001.
    if (n + e <= 0) return "." + std::string(-(n + e), '0') + d.digits;
    if (e >= 0) return d.digits + std::string(e, '0');
    return d.digits.substr(0, n + e) + "." + d.digits.substr(n + e);
  }
  std::string text = d.digits.substr(0, 1);
  if (n > 1) text += "." + d.digits.substr(1);
  const int exponent = n + e - 1;
  const std::string power = std::to_string(std::abs(exponent));
  return text + (single ? "E" : "D") + (exponent < 0 ? "-" : "+") + (power.size() < 2 ? "0" : "") +
         power;
}

std::string slowPlain(Number value, const SlowDecimal& exact) {
  return (value.value < 0 ? "-" : " ") + slowMagnitude(value, exact, false);
}

// Reference for formatPicture: counts positions before the point with commas, and characters after
// it, rounds half up to that many fraction digits, groups the whole digits in threes from the
// right when a comma appears, and pads on the left.
std::string slowPicture(std::string_view picture, Number value, const SlowDecimal& exact) {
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
      separators = separators || c == ',';
    }
  }
  const SlowDecimal rounded = slowRound(exact, -fractionDigits);
  std::string whole;
  std::string fraction;
  // Walks powers from the highest whole digit, at least the units, down to the last fraction
  // place, taking the rounded digit at each power or 0 outside them.
  for (int power = std::max(rounded.firstPower, 0); power >= -fractionDigits; --power) {
    const int index = rounded.firstPower - power;
    const bool inside = index >= 0 && index < static_cast<int>(rounded.digits.size());
    (power >= 0 ? whole : fraction).push_back(inside ? rounded.digits[index] : '0');
  }
  while (whole.size() > 1 && whole.front() == '0') whole.erase(whole.begin());
  // A value that rounds to zero prints no minus sign, as -0.004 in "####,.##" shows.
  const bool negative = value.value < 0 && rounded.digits != "0";
  std::string integerText;
  // A zero whole part is left empty here and a 0 is put back below only if room is left.
  if (whole != "0") {
    for (std::size_t i = 0; i < whole.size(); ++i) {
      if (separators && i > 0 && (whole.size() - i) % 3 == 0) integerText.push_back(',');
      integerText.push_back(whole[i]);
    }
  }
  if (negative) integerText.insert(integerText.begin(), '-');
  const std::string fractionText = afterPoint ? "." + fraction : "";
  const int needed = static_cast<int>(integerText.size());
  if (needed > integerPositions) {
    // Past four extra characters the text becomes % with the exponent form from slowMagnitude,
    // keeping the minus sign.
    if (needed - integerPositions <= 4) return "%" + integerText + fractionText;
    return std::string("%") + (negative ? "-" : "") + slowMagnitude(value, exact, true);
  }
  // -0.25 in "####,.##" gets its 0, but in "#.#" the minus fills the one position, so the text
  // stays -.3.
  if (whole == "0" && needed < integerPositions) integerText.insert(negative ? 1 : 0, "0");
  return std::string(integerPositions - integerText.size(), ' ') + integerText + fractionText;
}

// Every picture the worksheets use.
// clang-format off
constexpr const char* kSheetPictures[] = {
    "#", "##", "###", "####", "####,", "#,###", "##,###", "###,###", "#,###,###",
    "###,###,###", "####,.#", "####,.##", "####,.###", "######,.#", "######,.##",
    "######,.###", "########,.##", "########,.####", "#########,.######"};
// clang-format on

// The shortest text that reads back as the same double, to name a failing value.
std::string exactName(double v) {
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, v).ptr};
}

// Random values of one kind: a third any bit pattern (huge, tiny and subnormal values),
// the rest shaped like worksheet numbers: whole numbers, decimals with up to six places,
// their products and quotients, and halves at the place where rounding happens.
template <typename Float>
std::vector<Float> randomValues(std::mt19937_64& random, int count) {
  using Bits = std::conditional_t<sizeof(Float) == 4, std::uint32_t, std::uint64_t>;
  std::vector<Float> values;
  std::uniform_int_distribution<int> digits(1, 9);
  std::uniform_int_distribution<int> places(0, 6);
  const auto sheetNumber = [&] {
    const double whole =
        std::floor(std::pow(10.0, digits(random)) * std::generate_canonical<double, 64>(random));
    // A whole number of up to nine digits scaled by up to six decimal places: 12345 with 2 places
    // gives 123.45.
    return static_cast<Float>(whole / std::pow(10.0, places(random)));
  };
  while (static_cast<int>(values.size()) < count) {
    // Non-finite bit patterns and zero divisors add nothing, so the loop keeps drawing until count
    // values exist.
    switch (random() % 6) {
      case 0:
      case 1: {
        // Bits has Float's size, so bit_cast turns a random word into a float of that kind.
        const auto v = std::bit_cast<Float>(static_cast<Bits>(random()));
        if (std::isfinite(v)) values.push_back(v);
        break;
      }
      case 2:
        values.push_back(sheetNumber());
        break;
      case 3:
        values.push_back(sheetNumber() * sheetNumber());
        break;
      case 4: {
        const Float divisor = sheetNumber();
        if (divisor != 0) values.push_back(sheetNumber() / divisor);
        break;
      }
      case 5:  // n + 1/2 times a power of two: exact halves at many places
        values.push_back(std::ldexp(static_cast<Float>(random() % 8000000) + Float(0.5),
                                    static_cast<int>(random() % 41) - 20));
        break;
    }
    // On average half the values are negated, so both signs go through every shape.
    if (random() % 2 == 0 && !values.empty()) values.back() = -values.back();
  }
  return values;
}

// Checks one value's plain text and every sheet picture against the reference; stops the
// test after a few differences so that one fault does not flood the log.
void expectSameAsSlow(Number value, int& failures) {
  // The exact expansion is computed once and shared by the plain and picture references.
  const SlowDecimal exact = slowExactDecimal(value.value);
  const auto check = [&](const std::string& fast, const std::string& slow, const char* what) {
    // After ten differences the rest are not reported, though every value is still formatted.
    if (fast == slow || failures >= 10) return;
    ++failures;
    ADD_FAILURE() << what << " of " << exactName(value.value) << ": \"" << fast
                  << "\", the exact rounding gives \"" << slow << "\"";
  };
  check(plainNumberText(value), slowPlain(value, exact), "plain text");
  for (const char* picture : kSheetPictures) {
    check(formatPicture(picture, value), slowPicture(picture, value, exact), picture);
  }
}

TEST(NumberTextExactness, RandomSinglesMatchTheSlowExactRounding) {
  // Fixed seeds give the same values each run, so a failure can be repeated.
  std::mt19937_64 random(20240607);
  int failures = 0;
  for (float v : randomValues<float>(random, 10000)) expectSameAsSlow(v, failures);
}

TEST(NumberTextExactness, RandomDoublesMatchTheSlowExactRounding) {
  std::mt19937_64 random(7);
  int failures = 0;
  for (double v : randomValues<double>(random, 10000)) expectSameAsSlow(v, failures);
}

TEST(NumberTextExactness, WholeNumbersMatchTheSlowExactRounding) {
  std::mt19937_64 random(11);
  int failures = 0;
  for (int i = 0; i < 5000; ++i) {
    // A random 32-bit integer and its truncation to 16 bits, so both integer kinds are covered.
    const auto v = static_cast<std::int32_t>(random());
    expectSameAsSlow(v, failures);
    expectSameAsSlow(static_cast<std::int16_t>(v), failures);
  }
  // The edges of the fast path: 2^64 and the largest values of each kind.
  const Number edges[] = {18446744073709549568.0, 18446744073709551616.0,  3.4028235e38f,
                          1.7976931348623157e308, 4.9406564584124654e-324, 1.4e-45f};
  for (const Number& v : edges) expectSameAsSlow(v, failures);
}

TEST(NumberTextExactness, PicturesTooLongForTheBufferMatchTooAndTheBufferIsReusable) {
  // Sixty fraction places, far wider than any sheet picture.
  const std::string longPicture = "##,###." + std::string(60, '#');
  const Number values[] = {0.1f, -2.0f / 3.0f, 1.0 / 3.0, 4.9406564584124654e-324, 123456.0};
  NumberBuffer buffer;
  for (const Number& v : values) {
    const std::string slow = slowPicture(longPicture, v, slowExactDecimal(v.value));
    EXPECT_EQ(formatPicture(longPicture, v), slow);
    EXPECT_EQ(formatPicture(longPicture, v, buffer), slow);
    // After a long picture the same buffer must still give the short text a fresh call gives.
    EXPECT_EQ(formatPicture("##,###", v, buffer), formatPicture("##,###", v));
  }
}

// --- The same text in every locale --------------------------------------------------------

using NumberTextUnderDecimalComma = testing::DecimalCommaLocale;

// Under the decimal-comma fixture the texts match those elsewhere: a point for decimals, commas
// only as picture separators.
TEST_F(NumberTextUnderDecimalComma, KeepsThePointAndTheCommaSeparators) {
  const PlainCase plain[] = {
      {386.0f, " 386"},          {6.4f, " 6.4"},
      {-0.25f, "-.25"},          {12345678.0f, " 1.234568E+07"},
      {0.00000015f, " 1.5E-07"}, {1.0 / 3.0, " .3333333333333333"},
      {1e17, " 1D+17"},          {std::int16_t{-8}, "-8"},
  };
  for (const auto& c : plain) {
    EXPECT_EQ(plainNumberText(c.value), c.text) << "value " << exactName(c.value.value);
  }
  EXPECT_EQ(bareNumberText(std::int16_t{8}), "8");
  const PictureCase pictures[] = {
      {"##", 8.0f, " 8"},
      {"##", -5.0f, "-5"},
      {"#,###,###", 1234567.0f, "1,234,567"},
      {"######,.##", 12345.678f, " 12,345.68"},
      {"####,.##", -0.25f, "   -0.25"},
      {"##", 1234567.0f, "%1.234567E+06"},
      {"#########,.######", 12345678.123456, "12,345,678.123456"},
  };
  for (const auto& c : pictures) {
    EXPECT_EQ(formatPicture(c.picture, c.value), c.text)
        << "picture \"" << c.picture << "\" value " << exactName(c.value.value);
  }
}

}  // namespace
}  // namespace tabulon
