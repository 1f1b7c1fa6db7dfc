/*
 * Maps characters one at a time to single WinAnsi bytes through winAnsiOf. It keeps printable
 * ASCII and U+00A0 to U+00FF as the same byte value, gives the florin sign byte 0x83, and turns
 * everything else into '?'.
 */
#include "paper/win_ansi.hpp"

#include "devices/cp437.hpp"

namespace tabulon {
namespace {

char winAnsiOf(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<char>(ch);
  if (ch >= 0xA0 && ch <= 0xFF) return static_cast<char>(ch);
  if (ch == 0x0192) return '\x83';
  return '?';
}

}  // namespace

std::string winAnsiFromCp437(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    // Bytes below 0x80 are copied unchanged, control bytes included; only the high half of code
    // page 437 goes through Unicode.
    out.push_back(code < 0x80 ? c : winAnsiOf(cp437ToUnicode(code)));
  }
  return out;
}

std::string winAnsiFromUtf8(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      ch = (ch << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    out.push_back(winAnsiOf(ch));
    i += length;
  }
  return out;
}

}  // namespace tabulon
