#pragma once
// A message about what the user typed stays one line of plain text whatever was typed: its
// control characters show as "?" ("whole\nadd" -> "whole?add"). That covers the C1 controls
// too, written as UTF-8 ("\xc2\x9b") or as a lone byte ("\x9b", which some terminals take
// as the start of a command), and any byte that is not part of a UTF-8 character.

#include <string>

namespace tabulon {

inline std::string oneLine(const std::string& message) {
  std::string out;
  out.reserve(message.size());
  for (std::size_t i = 0; i < message.size();) {
    const auto lead = static_cast<unsigned char>(message[i]);
    if (lead < 0x80) {
      out += lead < 32 || lead == 127 ? '?' : static_cast<char>(lead);
      ++i;
      continue;
    }
    // The length of the UTF-8 character a lead byte starts, and its smallest first value
    // after the lead (overlong forms are not characters).
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    bool whole = length != 0 && i + length <= message.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      whole = (static_cast<unsigned char>(message[i + k]) & 0xC0) == 0x80;
    }
    if (whole && length == 3) {
      const auto second = static_cast<unsigned char>(message[i + 1]);
      whole = !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0);
    }
    if (whole && length == 4) {
      const auto second = static_cast<unsigned char>(message[i + 1]);
      whole = !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second >= 0x90);
    }
    const bool c1 = whole && lead == 0xC2 && static_cast<unsigned char>(message[i + 1]) < 0xA0;
    if (!whole || c1) {
      out += '?';
      i += whole ? length : 1;
      continue;
    }
    out.append(message, i, length);
    i += length;
  }
  return out;
}

}  // namespace tabulon
