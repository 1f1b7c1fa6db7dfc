#include "families/decimal/decimal_double_rules.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "devices/number_text.hpp"

namespace tabulon {
namespace {

// Characters of an answer's text that stay: the sign place and 14 more.
constexpr std::size_t kAnswerCharacters = 15;

}  // namespace

double raisedFirst(double value) {
  return value <= 10 ? value + kRaise : value;
}

double raisedSecond(double value) {
  return value <= 0 ? value + kRaise : value;
}

double roundedQuotient(double dividend, double divisor, float quotientScale) {
  const double scale = quotientScale;
  return std::floor(scale * dividend / divisor + 0.5) / scale;
}

double cutAnswer(double answer) {
  // A small answer with noise in its last digit is written with an exponent
  // (" 6.781100000000001D-02"); the exponent stays, or the answer would grow a hundredfold.
  const std::string text = numberString(answer);
  const std::size_t exponentAt = std::min(text.find('D'), text.size());
  return numberOfText(text.substr(0, std::min(exponentAt, kAnswerCharacters)) +
                      text.substr(exponentAt));
}

double numberOfText(std::string_view text) {
  std::string digits(text.substr(std::min(text.find_first_not_of(' '), text.size())));
  // Doubles write their exponent with "D".
  for (char& c : digits) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

}  // namespace tabulon
