#pragma once
// A message about what the user typed stays one line on stderr whatever was typed: its
// control bytes show as "?" ("whole\nadd" -> "whole?add").

#include <string>

namespace tabulon {

inline std::string oneLine(std::string message) {
  for (char& c : message) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) c = '?';
  }
  return message;
}

}  // namespace tabulon
