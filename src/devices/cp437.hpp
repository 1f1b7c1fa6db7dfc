#pragma once
// Code page 437, the screen's character set, and Unicode: the half blocks 220 and 223 are
// U+2584 and U+2580, the division sign 246 is U+00F7.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tabulon {

// The characters the screens draw with: rules of half blocks and the division sign.
inline constexpr char kLowerHalfBlock = '\xdc';
inline constexpr char kUpperHalfBlock = '\xdf';
inline constexpr char kDivisionSign = '\xf6';

char32_t cp437ToUnicode(std::uint8_t code);
// The code page 437 character of a typed Unicode character, when it has one.
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);
// Code page 437 text, such as a site line written under DOS, as UTF-8: "\x82cole" is "école".
// Every byte becomes a character, so the result is always valid UTF-8.
std::string utf8FromCp437(std::string_view cp437);

}  // namespace tabulon
