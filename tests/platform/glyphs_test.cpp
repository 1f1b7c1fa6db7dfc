/*
 * Checks the glyphs GlyphTable gives for codes 220, 223, 246 and some plain codes under three
 * character sets, each modeled by a predicate of what can be shown. It then checks that
 * localeCanShow follows the LC_CTYPE locale.
 */
#include "platform/glyphs.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace tabulon {
namespace {

bool everything(char32_t) {
  return true;
}
// Latin-1 shows code points below 0x100, ASCII those below 0x80.
bool latin1(char32_t ch) {
  return ch < 0x100;
}
bool ascii(char32_t ch) {
  return ch < 0x80;
}

TEST(GlyphTable, RulesAndTheDivisionSignGetAStandInTheCharacterSetHas) {
  struct Case {
    const char* set;
    bool (*showable)(char32_t);
    std::uint8_t code;
    char32_t glyph;
  };
  const Case cases[] = {
      {"UTF-8", everything, 220, U'\u2584'}, {"UTF-8", everything, 223, U'\u2580'},
      {"UTF-8", everything, 246, U'\u00F7'}, {"UTF-8", everything, 'A', U'A'},
      {"Latin-1", latin1, 220, U'_'},        {"Latin-1", latin1, 223, U'\u00AF'},
      {"Latin-1", latin1, 246, U'\u00F7'},   {"Latin-1", latin1, 130, U'\u00E9'},
      {"ASCII", ascii, 220, U'_'},           {"ASCII", ascii, 223, U'-'},
      {"ASCII", ascii, 246, U'/'},           {"ASCII", ascii, '7', U'7'},
      {"ASCII", ascii, ' ', U' '},           {"ASCII", ascii, 130, U'?'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GlyphTable(c.showable)[c.code], c.glyph) << c.set << ", character " << int{c.code};
  }
}

TEST(GlyphTable, TheLocaleDecidesWhatCanBeShown) {
  // Copied to a string because the pointer setlocale returns can be overwritten by later calls;
  // the locale is set back at the end so other tests keep it.
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_TRUE(std::setlocale(LC_CTYPE, "C.UTF-8"));
  EXPECT_TRUE(localeCanShow(U'\u2584'));
  EXPECT_EQ(GlyphTable(localeCanShow)[223], U'\u2580');
  ASSERT_TRUE(std::setlocale(LC_CTYPE, "C"));
  EXPECT_FALSE(localeCanShow(U'\u2584'));
  EXPECT_TRUE(localeCanShow(U'_'));
  EXPECT_EQ(GlyphTable(localeCanShow)[223], U'-');
  std::setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace
}  // namespace tabulon
