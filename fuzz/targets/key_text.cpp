// Terminal keys of any number, character or function key, into key texts: never fails;
// a key text is one byte or character 0 and a scan code; a typed character comes through
// as itself (controls and ASCII) or as the code page 437 byte that shows it, and is
// dropped only when the screen has no such character; two function keys never share a
// key text. The input is a list of keys, five bytes each: the number, then the flag.
//   ('a', character) -> "a"   (0x00F7, character) -> "\xf6"   (KEY_UP, function) -> "\0H"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "devices/cp437.hpp"
#include "platform/key_codes.hpp"
#include "property.hpp"

namespace tabulon::fuzz {
namespace {

std::string describe(int code, bool isFunctionKey, const std::optional<std::string>& text) {
  return std::string(isFunctionKey ? "function key " : "character ") + std::to_string(code) +
         " -> " + (text ? shown(*text) : "nothing");
}

// The code page 437 byte above 127 that shows the character, when there is one.
std::optional<std::uint8_t> screenByte(int code) {
  for (int byte = 128; byte < 256; ++byte) {
    if (static_cast<char32_t>(code) == cp437ToUnicode(static_cast<std::uint8_t>(byte))) {
      return static_cast<std::uint8_t>(byte);
    }
  }
  return std::nullopt;
}

std::optional<std::string> expectedCharacter(int code) {
  if (code == '\n' || code == '\r') return "\r";
  if (code == 127) return "\b";
  if (code >= 0 && code < 127) return std::string(1, static_cast<char>(code));
  if (const auto byte = screenByte(code)) return std::string(1, static_cast<char>(*byte));
  return std::nullopt;
}

}  // namespace
}  // namespace tabulon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tabulon;
  using fuzz::expectProperty;
  std::map<std::string, int> functionKeyOf;  // extended key text -> the key that gave it
  for (std::size_t at = 0; at + 5 <= size; at += 5) {
    int code = 0;
    std::memcpy(&code, data + at, sizeof code);
    const bool isFunctionKey = data[at + 4] & 1;
    const std::optional<std::string> text = keyText(code, isFunctionKey);
    const std::string context = fuzz::describe(code, isFunctionKey, text);
    if (!text) {
      expectProperty(isFunctionKey || !fuzz::expectedCharacter(code),
                     "only a character the screen cannot show is dropped", context);
      continue;
    }
    expectProperty(
        text->size() == 1 || (text->size() == 2 && (*text)[0] == '\0' && (*text)[1] != '\0'),
        "a key text is one byte, or character 0 and a scan code", context);
    if (!isFunctionKey) {
      expectProperty(text == fuzz::expectedCharacter(code),
                     "a character is itself, or the code page 437 byte that shows it", context);
    } else if (text->size() == 2) {
      const auto [seen, added] = functionKeyOf.emplace(*text, code);
      expectProperty(added || seen->second == code, "two function keys never share a key text",
                     context + ", also function key " + std::to_string(seen->second));
    }
  }
  return 0;
}
