#pragma once
// What a terminal too small for the screen shows instead: the size it needs and the size
// it has, word-wrapped to the columns it has. When even that does not fit its rows, a
// shorter form is shown; what still does not fit is cut off.

#include <string>
#include <string_view>
#include <vector>

namespace tabulon {

// Lines of at most width characters, broken at blanks; a word longer than a line is cut
// into pieces of the line's width. Runs of blanks break like one.
std::vector<std::string> wrapWords(std::string_view text, int width);

// The notice for a terminal of columns x rows, one text per row from the top.
std::vector<std::string> sizeNotice(int columns, int rows);

}  // namespace tabulon
