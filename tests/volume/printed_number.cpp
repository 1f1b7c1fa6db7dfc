/*
 * Parses numbers as printed into a whole count of last-place units with its decimals, and formats
 * them back for messages. Picture reading demands comma-grouped thousands and allows up to nine
 * decimals, while plain reading accepts only bare digits. Both refuse leading zeros and a negative
 * zero.
 */
#include "printed_number.hpp"

#include <cctype>

namespace tabulon::volume {
namespace {

bool digit(char c) {
  // The cast to unsigned char keeps isdigit defined for bytes above 127.
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!digit(c)) return false;
  }
  return true;
}

// Digits with at most 18 of them, no leading zero unless the number is 0.
std::optional<std::int64_t> wholeDigits(std::string_view text) {
  // Eighteen digits stay below the int64 maximum of about 9.2e18.
  if (!allDigits(text) || text.size() > 18) return std::nullopt;
  if (text.size() > 1 && text.front() == '0') return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

// "1,234,567" or "123": groups of three after a first group of one to three digits.
std::optional<std::int64_t> groupedDigits(std::string_view text) {
  std::string digits;
  std::size_t group = 0;
  bool first = true;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ',') {
      // Running to i == size closes the last group. "1,234,567" has groups 1, 3 and 3 and passes,
      // "1,23" ends with 2, "1234" starts with 4, and an empty text or a trailing comma leaves a
      // group of 0, so all of those fail.
      if (first ? (group < 1 || group > 3) : group != 3) return std::nullopt;
      first = false;
      group = 0;
      continue;
    }
    if (!digit(text[i])) return std::nullopt;
    digits += text[i];
    ++group;
  }
  // The leading-zero rule is applied to the joined digits, so "0,123" becomes "0123" and fails.
  return wholeDigits(digits);
}

}  // namespace

std::optional<Printed> readPictureNumber(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const auto whole = groupedDigits(text.substr(0, point));
  if (!whole) return std::nullopt;
  Printed number{*whole, 0};
  if (point != std::string_view::npos) {
    const std::string_view fraction = text.substr(point + 1);
    // A point with no digits after it, as in "12.", fails because allDigits refuses the empty
    // text.
    if (!allDigits(fraction) || fraction.size() > 9) return std::nullopt;
    for (char c : fraction) number.units = number.units * 10 + (c - '0');
    number.decimals = static_cast<int>(fraction.size());
  }
  if (negative) {
    if (number.units == 0) return std::nullopt;  // a picture never prints "-0"
    number.units = -number.units;
  }
  return number;
}

std::optional<std::int64_t> readPlainNumber(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const auto value = wholeDigits(text);
  // "-0" is refused, just as a picture refuses it.
  if (!value || (negative && *value == 0)) return std::nullopt;
  return negative ? -*value : *value;
}

std::string show(const Printed& number) {
  const std::int64_t magnitude = number.units < 0 ? -number.units : number.units;
  const auto places = static_cast<std::size_t>(number.decimals);
  std::string digits = std::to_string(magnitude);
  // Pads with zeros so at least one digit stands before the point: units 5 with 2 decimals becomes
  // "005", shown as "0.05", or "-0.05" when negative.
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  std::string text(number.units < 0 ? 1 : 0, '-');
  text.append(digits, 0, digits.size() - places);
  if (places > 0) {
    text += '.';
    text.append(digits, digits.size() - places, places);
  }
  return text;
}

}  // namespace tabulon::volume
