#pragma once
// Text compared with the reference files in tests/golden, and printer bytes made readable
// for such a comparison. Needs nothing above the devices.

#include <string>
#include <vector>

namespace tabulon::testing {

// Printer bytes as readable text: CR LF ends a line, other control bytes show as <FF>,
// <ESC>, <CR>, <LF> or <xx>; a line that ends in blanks gets a "$" after them.
std::string printerText(const std::string& bytes);
// The lines of such text, each without the "$" that marks its trailing blanks.
std::vector<std::string> linesOf(const std::string& text);
// How many times part stands in text, overlaps included.
int countOf(const std::string& text, const std::string& part);

// Compares text with tests/golden/<name>.txt. A difference names the first line that
// differs and writes the actual text beside the reference as <name>.actual; with
// TABULON_UPDATE_GOLDEN=1 set, the reference is rewritten instead.
void expectGolden(const std::string& name, const std::string& actual);

}  // namespace tabulon::testing
