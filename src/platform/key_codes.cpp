#include "platform/key_codes.hpp"

#include <curses.h>

#include "devices/cp437.hpp"

namespace tabulon {
namespace {

std::string extended(int scanCode) {
  return std::string(1, '\0') + static_cast<char>(scanCode);
}

}  // namespace

std::optional<std::string> keyText(int code, bool isFunctionKey) {
  if (!isFunctionKey) {
    if (code == '\n' || code == '\r') return "\r";
    if (code == 127) return "\b";
    if (code >= 0 && code < 32) return std::string(1, static_cast<char>(code));
    if (auto byte = unicodeToCp437(static_cast<char32_t>(code))) {
      return std::string(1, static_cast<char>(*byte));
    }
    return std::nullopt;
  }
  if (code >= KEY_F(1) && code <= KEY_F(10)) return extended(59 + code - KEY_F(1));
  switch (code) {
    case KEY_F(11):
      return extended(133);
    case KEY_F(12):
      return extended(134);
    case KEY_UP:
      return extended(72);
    case KEY_DOWN:
      return extended(80);
    case KEY_LEFT:
      return extended(75);
    case KEY_RIGHT:
      return extended(77);
    case KEY_HOME:
      return extended(71);
    case KEY_END:
      return extended(79);
    case KEY_PPAGE:
      return extended(73);
    case KEY_NPAGE:
      return extended(81);
    case KEY_IC:
      return extended(82);
    case KEY_DC:
      return extended(83);
    case KEY_BACKSPACE:
      return "\b";
    case KEY_ENTER:
      return "\r";
    default:
      return std::nullopt;
  }
}

}  // namespace tabulon
