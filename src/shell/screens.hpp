#pragma once
// The title screen (product, site line, publisher panel; waits for RETURN on an empty
// line) and the closing screen (ordering information; ten seconds or a key).

#include <string>

#include "worksheet/session.hpp"

namespace tabulon {

// The release the screens show ("TABULON 2.2"); --version names it beside the program's
// own version.
inline constexpr const char* kScreensRelease = "2.2";

void showTitleScreen(Session& session);
void showClosingScreen(Session& session);

// A text centred on a row. A text too long to centre on 80 columns keeps its first 79
// characters, so it starts at column 1 and stays on its row.
void printCentred(Console& console, int row, const std::string& text);

}  // namespace tabulon
