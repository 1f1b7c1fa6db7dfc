#pragma once
// Printed pages as text the paper tests can compare: each line is "" when nothing is on it,
// else "P " or "E " (pica or elite) and then its characters at their columns. The expected
// pages come straight from a printerText() rendering, without the paper model: each <FF>
// starts a new page and <ESC>M / <ESC>P set the pitch of the lines that follow.
// Example: "A\n<ESC>M\nB\n<FF>\n" is one page {"P A", "", "E B"}.

#include <string>
#include <vector>

#include "devices/printer.hpp"
#include "paper/paper_model.hpp"

namespace tabulon::testing {

using PageText = std::vector<std::string>;

std::vector<PageText> pagesText(const std::vector<Page>& pages);
// Holds for streams whose pages all fit their form, as every sheet's do.
std::vector<PageText> expectedPages(const std::string& printerText);
// The printer bytes a printerText() rendering came from.
std::string bytesFromPrinterText(const std::string& text);
std::string goldenText(const std::string& name);

// The printer bytes of one sheet played headless: family 'w' (whole numbers) or 'i'
// (integers), keys as typed at the dialogue.
std::string sheetBytes(char family, const std::string& keys, std::uint64_t seed = 1234);

// The same, with the job as the printer began it (its content too) and where its key began;
// family 'f' is fractions.
struct PlayedSheet {
  std::string bytes;
  std::size_t keyAt = 0;
  PrintJobInfo info;
};
PlayedSheet playSheet(char family, const std::string& keys, std::uint64_t seed = 1234);

}  // namespace tabulon::testing
