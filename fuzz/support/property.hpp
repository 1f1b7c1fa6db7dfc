#pragma once
// A broken property stops the fuzzer the way a crash does, so that libFuzzer keeps the
// input: the property and the values are written to stderr, then abort().
//   expectProperty(text.size() == 9, "field width", shown(text));

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tabulon::fuzz {

// Bytes as a readable C string literal: "12\r\n" -> "\"12\\r\\n\"".
inline std::string shown(std::string_view bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (u < 32 || u >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

inline void expectProperty(bool holds, std::string_view property, const std::string& detail) {
  if (holds) return;
  std::fprintf(stderr, "\nPROPERTY FAILED: %.*s\n  %s\n", static_cast<int>(property.size()),
               property.data(), detail.c_str());
  std::abort();
}

}  // namespace tabulon::fuzz
