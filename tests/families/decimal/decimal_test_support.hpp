#pragma once
// Helpers for the decimal family's tests: chosen random values, and paper lines built
// from the columns where their items start.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "test_doubles.hpp"

namespace tabulon::testing {

using tabulon::ForcedRandom;

// The unit value that a draw of `digits` digits turns into `value`.
inline float unitFor(int value, int digits) {
  float scale = 1;
  for (int d = 0; d < digits; ++d) scale *= 10;
  return (static_cast<float>(value) + 0.5f) / scale;
}

// A paper line: each text starts at its column (from 1), blanks between.
inline std::string lineOf(const std::vector<std::pair<int, std::string>>& items) {
  std::string line;
  for (const auto& [column, text] : items) {
    line.resize(static_cast<std::size_t>(column - 1), ' ');
    line += text;
  }
  return line;
}

// The printed text holds this whole paper line.
inline void expectPrintedLine(const std::string& text,
                              const std::vector<std::pair<int, std::string>>& items) {
  EXPECT_NE(text.find(lineOf(items) + "\n"), std::string::npos) << lineOf(items) << "\n" << text;
}

}  // namespace tabulon::testing
