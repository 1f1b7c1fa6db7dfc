#pragma once
// Printer bytes cut into paper lines, and the rules every byte of a sheet keeps: only
// printable characters, CR LF line ends (a CR is always followed by LF, a LF always
// follows a CR), form feeds, and ESC followed by "M" or "P"; at most 80 printable
// characters on a line (the letter after ESC counts, as on the printer).
//   "<ESC>M\r\n 1.  ___\r\n\f\r\n" is the lines "\x1bM", " 1.  ___", "\f".

#include <string>
#include <string_view>
#include <vector>

namespace tabulon::volume {

struct PaperLine {
  std::string text;  // the bytes between two line ends, control bytes kept
  int number = 0;    // counted from 1 over the whole sheet
};

struct PaperLines {
  std::vector<PaperLine> lines;
  std::vector<std::string> faults;  // byte rules broken, with the byte offset or line
};

PaperLines cutPaperLines(std::string_view bytes);

}  // namespace tabulon::volume
