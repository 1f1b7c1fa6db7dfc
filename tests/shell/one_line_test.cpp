#include "shell/one_line.hpp"

#include <gtest/gtest.h>

namespace tabulon {
namespace {

TEST(OneLine, ShowsEveryControlAndEveryBrokenByteAsAQuestionMark) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"lp:paper", "lp:paper"},
      {"whole\nadd", "whole?add"},
      {"x\x1b[31my", "x?[31my"},
      {"tab\there\x7f", "tab?here?"},
      {"caf\xc3\xa9 \xe2\x88\x92 \xf0\x9f\x93\x84", "caf\xc3\xa9 \xe2\x88\x92 \xf0\x9f\x93\x84"},
      {"c1\x9b"
       "2J",
       "c1?2J"},  // a lone C1 byte
      {"q\xc2\x9b"
       "2J",
       "q?2J"},                          // a C1 control written as UTF-8
      {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},  // the first character after the C1 block stays
      {"\xff\xfe", "??"},
      {"cut \xe2\x88", "cut ??"},  // a character cut short
      {"\xc0\xaf", "??"},          // an overlong slash
      {"\xed\xa0\x80", "???"},     // a UTF-16 surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(oneLine(c.text), c.shown) << c.text;
}

}  // namespace
}  // namespace tabulon
