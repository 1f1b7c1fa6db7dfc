#include "platform/key_codes.hpp"

#include <curses.h>
#include <gtest/gtest.h>

namespace tabulon {
namespace {

// The scan codes are written out as bytes here, apart from the header that names them, so
// that a wrong number there shows.
TEST(KeyCodes, TerminalKeysBecomeKeyTexts) {
  struct Case {
    int code;
    bool function;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {'a', false, "a"},
      {'\n', false, "\r"},
      {'\r', false, "\r"},
      {127, false, "\b"},
      {27, false, "\x1b"},
      {3, false, "\x03"},
      {0x00F7, false, "\xf6"},  // the division sign is in the character set
      {0x4E2D, false, std::nullopt},
      {KEY_F(1), true, std::string("\0;", 2)},
      {KEY_F(10), true, std::string("\0D", 2)},
      {KEY_F(11), true, std::string("\0\x85", 2)},
      {KEY_F(12), true, std::string("\0\x86", 2)},
      {KEY_UP, true, std::string("\0H", 2)},
      {KEY_DOWN, true, std::string("\0P", 2)},
      {KEY_LEFT, true, std::string("\0K", 2)},
      {KEY_RIGHT, true, std::string("\0M", 2)},
      {KEY_HOME, true, std::string("\0G", 2)},
      {KEY_END, true, std::string("\0O", 2)},
      {KEY_PPAGE, true, std::string("\0I", 2)},
      {KEY_NPAGE, true, std::string("\0Q", 2)},
      {KEY_IC, true, std::string("\0R", 2)},
      {KEY_DC, true, std::string("\0S", 2)},
      {KEY_BACKSPACE, true, "\b"},
      {KEY_ENTER, true, "\r"},
      {KEY_MOUSE, true, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(keyText(c.code, c.function), c.text) << c.code;
}

}  // namespace
}  // namespace tabulon
