/*
 * Translates one curses key code into the program's key text. Characters go through code page 437,
 * function and cursor keys go through keys::extendedKey, and a code with no mapping gives nullopt.
 */
#include "platform/key_codes.hpp"

#include <curses.h>

#include "devices/cp437.hpp"
#include "devices/scan_codes.hpp"

namespace tabulon {

std::optional<std::string> keyText(int code, bool isFunctionKey) {
  if (!isFunctionKey) {
    // Newline and carriage return are checked before the range of control codes below 32, so they
    // become Return rather than raw bytes. DEL (127) lies outside that range and becomes
    // Backspace.
    if (code == '\n' || code == '\r') return std::string(1, keys::kReturn);
    if (code == 127) return std::string(1, keys::kBackspace);
    if (code >= 0 && code < 32) return std::string(1, static_cast<char>(code));
    // A character with no code page 437 byte, such as most non-Latin letters, gives nullopt rather
    // than a substitute.
    if (auto byte = unicodeToCp437(static_cast<char32_t>(code))) {
      return std::string(1, static_cast<char>(*byte));
    }
    return std::nullopt;
  }
  // F1 to F10 map by offset: KEY_F(3) gives kF1 + 2. F11 and F12 take their own constants in the
  // switch below.
  if (code >= KEY_F(1) && code <= KEY_F(10)) {
    return keys::extendedKey(static_cast<char>(keys::kF1 + code - KEY_F(1)));
  }
  switch (code) {
    case KEY_F(11):
      return keys::extendedKey(keys::kF11);
    case KEY_F(12):
      return keys::extendedKey(keys::kF12);
    case KEY_UP:
      return keys::extendedKey(keys::kUp);
    case KEY_DOWN:
      return keys::extendedKey(keys::kDown);
    case KEY_LEFT:
      return keys::extendedKey(keys::kLeft);
    case KEY_RIGHT:
      return keys::extendedKey(keys::kRight);
    case KEY_HOME:
      return keys::extendedKey(keys::kHome);
    case KEY_END:
      return keys::extendedKey(keys::kEnd);
    case KEY_PPAGE:
      return keys::extendedKey(keys::kPageUp);
    case KEY_NPAGE:
      return keys::extendedKey(keys::kPageDown);
    case KEY_IC:
      return keys::extendedKey(keys::kInsert);
    case KEY_DC:
      return keys::extendedKey(keys::kDelete);
    // The library's own Backspace and Enter keys give the same single-byte texts as the character
    // codes above, not extended keys.
    case KEY_BACKSPACE:
      return std::string(1, keys::kBackspace);
    case KEY_ENTER:
      return std::string(1, keys::kReturn);
    default:
      return std::nullopt;
  }
}

}  // namespace tabulon
