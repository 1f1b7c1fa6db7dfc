/*
 * Turns printer bytes into readable line-based text, splits and counts within such text, and
 * compares a test's text with a reference file under TABULON_GOLDEN_DIR. printerText and linesOf
 * form a pair: printerText puts a "$" after trailing blanks so they stay visible in a reference
 * file, and linesOf takes that "$" off again. expectGolden either rewrites the reference when
 * TABULON_UPDATE_GOLDEN is "1", or compares byte for byte; on a mismatch it leaves a .actual file
 * beside the reference, and on a match it removes any stale one.
 */
#include "golden.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tabulon::testing {

std::string printerText(const std::string& bytes) {
  std::string out;
  std::string line;
  // Closes the current line, so "AB " becomes "AB $" while "AB" stays as it is.
  auto endLine = [&] {
    if (!line.empty() && line.back() == ' ') line += '$';
    out += line + "\n";
    line.clear();
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // Only the pair CR LF ends a line, and the index steps over the LF; a lone CR or LF shows as
    // <CR> or <LF> inside the line.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      endLine();
      ++i;
    } else if (c == '\f') {
      line += "<FF>";
    } else if (c == 27) {
      line += "<ESC>";
    } else if (c == '\r') {
      line += "<CR>";
    } else if (c == '\n') {
      line += "<LF>";
    } else if (c < 32 || c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      line += hex;
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  // Bytes after the last CR LF are kept and marked, so a missing final line end shows in the text;
  // endLine is not used here, so no "$" is added.
  if (!line.empty()) out += line + "<no line end>\n";
  return out;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // getline has already dropped the "\n". Only a "$" that follows a blank is removed, which
    // matches what printerText adds: "AB $" gives "AB ".
    if (line.ends_with(" $")) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

int countOf(const std::string& text, const std::string& part) {
  int n = 0;
  // Each search restarts one past the start of the last match, so matches may overlap: "aaa" holds
  // "aa" twice.
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

void expectGolden(const std::string& name, const std::string& actual) {
  // The name may contain slashes, such as "support/sample", so create_directories makes any
  // folders the path needs.
  const std::string path = std::string(TABULON_GOLDEN_DIR) + "/" + name + ".txt";
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const char* update = std::getenv("TABULON_UPDATE_GOLDEN");
  // In update mode the actual text becomes the reference and nothing is compared, so the call
  // cannot fail.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream expected;
  // When the reference is missing, in is false and expected stays empty; the next check then fails
  // on !in, not on the contents.
  if (in) expected << in.rdbuf();
  if (in && expected.str() == actual) {
    // On a match, a .actual file left by an earlier failing run is removed.
    std::remove((path + ".actual").c_str());
    return;
  }
  std::ofstream(path + ".actual", std::ios::binary) << actual;
  if (!in) {
    ADD_FAILURE() << "no golden file " << path << "; a candidate was written to " << path
                  << ".actual (review it, then rename it)";
    return;
  }
  std::istringstream want(expected.str());
  std::istringstream got(actual);
  std::string w;
  std::string g;
  // Lines are counted from 1 so the failure can name the first line that differs.
  for (int line = 1;; ++line) {
    const bool moreWant = static_cast<bool>(std::getline(want, w));
    const bool moreGot = static_cast<bool>(std::getline(got, g));
    // getline reads "a\nb\n" and "a\nb" as the same two lines, so when both run out together the
    // texts differ only in whether the last line ends.
    if (!moreWant && !moreGot) {
      // Every line matched, so only the ending of the last line differs.
      ADD_FAILURE() << name << " differs from " << path
                    << " at its end: one of them ends its last line, the other does not"
                    << "\n  the whole actual text is in " << path << ".actual";
      return;
    }
    if (!moreWant || !moreGot || w != g) {
      ADD_FAILURE() << name << " differs from " << path << " at line " << line
                    << "\n  expected: " << (moreWant ? w : "<end>")
                    << "\n  actual:   " << (moreGot ? g : "<end>")
                    << "\n  the whole actual text is in " << path << ".actual";
      return;
    }
  }
}

}  // namespace tabulon::testing
