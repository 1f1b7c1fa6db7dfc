#pragma once
// The two paper sizes a sheet can be printed on, and how many lines a form of each holds
// at about 6 lines per inch: 66 on US Letter (11 in), 70 on A4 (297 mm).
// Example: paperSizeNamed("a4") is PaperSize::A4, and linesPerPage(PaperSize::A4) is 70.

#include <optional>
#include <string_view>

namespace tabulon {

enum class PaperSize { Letter, A4 };

int linesPerPage(PaperSize paper);
// "letter" or "a4", as the command line spells them; nothing for any other name.
std::optional<PaperSize> paperSizeNamed(std::string_view name);

}  // namespace tabulon
