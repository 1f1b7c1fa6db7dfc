#include "devices/cp437.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tabulon {
namespace {

TEST(Cp437, TextBecomesUtf8ByteForCharacter) {
  struct Case {
    std::string cp437, utf8;
  };
  const Case cases[] = {
      {"Springfield School", "Springfield School"},
      {"\x90"
       "cole",
       "\u00c9cole"},                          // two-byte characters
      {"\xc4\xdc\xf6", "\u2500\u2584\u00f7"},  // three-byte characters
      {std::string("a\0\x1b"
                   "b",
                   4),
       "a \u2190b"},  // control bytes as their graphic forms
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8FromCp437(c.cp437), c.utf8) << c.cp437;
}

}  // namespace
}  // namespace tabulon
