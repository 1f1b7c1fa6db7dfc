#pragma once
// The words a sheet's settings take on the command line, in their order, each with what a
// teacher reads for it: the kinds, the operations, the paper, the page styles and the
// orders of the answer keys. The web page's choices and the web request's messages read
// them here.

#include <span>
#include <string>

namespace tabulon {

struct SettingWord {
  const char* value;  // as the command line and a sheet's address take it
  const char* text;   // as the page offers it
};

// In SheetKind's order.
inline constexpr SettingWord kSheetKinds[] = {{"whole", "Whole numbers"},
                                              {"integer", "Integers"},
                                              {"decimal", "Decimals"},
                                              {"fraction", "Fractions"}};
// In Operation's order (from Add), then the mix the page offers.
inline constexpr SettingWord kSheetOperations[] = {
    {"add", "Addition"},
    {"subtract", "Subtraction"},
    {"multiply", "Multiplication"},
    {"divide", "Division"},
    {"add,subtract", "Addition and subtraction, mixed"}};
inline constexpr SettingWord kSheetPapers[] = {{"letter", "Letter"}, {"a4", "A4"}};
inline constexpr SettingWord kSheetStyles[] = {{"printer", "Printer: the original look"},
                                               {"classroom", "Classroom: clear type"}};
// The first is no word at all: the command line's own order.
inline constexpr SettingWord kSheetKeyOrders[] = {
    {"", "Each key after its sheet; for several, all keys last"},
    {"together", "Each worksheet followed by its key"},
    {"last", "All worksheets, then all keys"},
    {"apart", "Keys in a file of their own"}};

// "whole, integer, decimal or fraction": the first `count` values (all when 0).
inline std::string settingWordList(std::span<const SettingWord> words, std::size_t count = 0) {
  if (count == 0 || count > words.size()) count = words.size();
  std::string list;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) list += i + 1 == count ? " or " : ", ";
    list += words[i].value;
  }
  return list;
}

}  // namespace tabulon
