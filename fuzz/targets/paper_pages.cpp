// The paper model over any printer bytes: it never fails, no page holds more lines than a
// form, every run of characters lies on the 8-inch carriage, holds only printable bytes
// with no blank at either end (a carriage return may print over a run, so runs may
// overlap); the last page prints something (a printer ejects no empty trailing page); and
// laying out twice gives the same.
//   "A\r\n\x1bMB\f" -> one page: "A" in pica, then "B" in elite

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "paper/paper_model.hpp"
#include "property.hpp"

namespace tabulon::fuzz {
namespace {

// Builds the failure's details only when the property fails: most inputs make many runs.
#define EXPECT_PAPER(holds, property, detail) \
  if (!(holds)) expectProperty(false, property, detail)

void checkPages(std::string_view bytes, int linesPerPage) {
  const std::vector<Page> pages = layOutPages(bytes, linesPerPage);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const Page& page = pages[p];
    EXPECT_PAPER(static_cast<int>(page.lines.size()) <= linesPerPage, "lines within a form",
                 shown(bytes) + " page " + std::to_string(p + 1));
    for (const Line& line : page.lines) {
      for (const Run& run : line.runs) {
        const int width = static_cast<int>(run.text.size()) * characterUnits(run.pitch);
        EXPECT_PAPER(!run.text.empty() && run.text.front() != ' ' && run.text.back() != ' ',
                     "runs hold no outer blanks", shown(bytes) + " run " + shown(run.text));
        for (char c : run.text) {
          EXPECT_PAPER(static_cast<unsigned char>(c) >= 32, "runs hold printable bytes",
                       shown(bytes) + " run " + shown(run.text));
        }
        EXPECT_PAPER(run.left >= 0 && run.left + width <= kLineUnits, "runs lie on the carriage",
                     shown(bytes) + " run " + shown(run.text) + " at " + std::to_string(run.left));
      }
    }
  }
  if (!pages.empty()) {
    bool printed = false;
    for (const Line& line : pages.back().lines) printed = printed || !line.runs.empty();
    EXPECT_PAPER(printed, "the last page prints something", shown(bytes));
  }
  EXPECT_PAPER(layOutPages(bytes, linesPerPage) == pages, "the same bytes, the same pages",
               shown(bytes));
}

}  // namespace
}  // namespace tabulon::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tabulon::fuzz::checkPages(bytes, 66);
  tabulon::fuzz::checkPages(bytes, 70);
  tabulon::fuzz::checkPages(bytes, 3);
  return 0;
}
