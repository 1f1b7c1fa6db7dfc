#pragma once
// A seed as typed on the command line: digits only, and it must fit 64 bits; one out of
// range is refused, never clamped.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace tabulon {

inline constexpr const char* kSeedRange = "a whole number from 0 to 18446744073709551615";

inline std::optional<std::uint64_t> seedValue(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace tabulon
