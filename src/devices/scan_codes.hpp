#pragma once
// The keys the program tells apart, as key texts carry them. A plain key is its one
// character; a function or cursor key is character 0 followed by its scan code, the
// second character of the text (extendedKey(kUp) is "\0H").

#include <string>

namespace tabulon::keys {

constexpr char kBackspace = 8;
constexpr char kReturn = 13;
constexpr char kEscape = 27;

// Scan codes.
constexpr char kF1 = 59;  // F2 to F10 follow, up to 68
constexpr char kF10 = 68;
constexpr char kF11 = static_cast<char>(133);
constexpr char kF12 = static_cast<char>(134);
constexpr char kHome = 71;
constexpr char kUp = 72;
constexpr char kPageUp = 73;
constexpr char kLeft = 75;
constexpr char kRight = 77;
constexpr char kEnd = 79;
constexpr char kDown = 80;
constexpr char kPageDown = 81;
constexpr char kInsert = 82;
constexpr char kDelete = 83;

inline std::string extendedKey(char scanCode) {
  return std::string(1, '\0') + scanCode;
}

}  // namespace tabulon::keys
