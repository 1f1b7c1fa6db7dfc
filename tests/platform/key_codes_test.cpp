#include "platform/key_codes.hpp"

#include <curses.h>
#include <gtest/gtest.h>

namespace tabulon {
namespace {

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
      {KEY_UP, true, std::string("\0H", 2)},
      {KEY_LEFT, true, std::string("\0K", 2)},
      {KEY_DC, true, std::string("\0S", 2)},
      {KEY_BACKSPACE, true, "\b"},
      {KEY_MOUSE, true, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(keyText(c.code, c.function), c.text) << c.code;
}

}  // namespace
}  // namespace tabulon
