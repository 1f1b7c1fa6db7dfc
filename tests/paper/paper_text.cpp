/*
 * Produces page text for the paper tests in two ways that must agree: pagesText flattens laid-out
 * Page lines, and expectedPages reads a printerText() rendering directly. bytesFromPrinterText
 * turns that rendering back into bytes, and goldenText loads stored renderings. sheetBytes and
 * playSheet get real bytes by running one worksheet family headless, with typed keys and a seed.
 */
#include "paper_text.hpp"

#include <fstream>
#include <sstream>

#include "families/fraction/run_fractions.hpp"
#include "families/integer/run_integers.hpp"
#include "families/whole/run_whole_numbers.hpp"
#include "harness.hpp"

namespace tabulon::testing {
namespace {

void trimEnd(std::string& text) {
  // A line of only blanks empties completely, because find_last_not_of gives npos and npos + 1
  // wraps to 0.
  text.erase(text.find_last_not_of(' ') + 1);
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains from is not scanned
  // again. With an empty to, it resumes at the match, so back-to-back runs such as "<ESC>M<ESC>M"
  // are all removed.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Blank lines are trimmed from each page's end before empty pages are dropped, so a final <FF>
// followed only by blank lines adds no page.
void dropTrailingBlankLines(std::vector<PageText>& pages) {
  for (auto& page : pages) {
    while (!page.empty() && page.back().empty()) page.pop_back();
  }
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
}

}  // namespace

std::vector<PageText> pagesText(const std::vector<Page>& pages) {
  std::vector<PageText> out;
  for (const auto& page : pages) {
    PageText text;
    for (const auto& line : page.lines) {
      if (line.runs.empty()) {
        text.emplace_back();
        continue;
      }
      std::string characters;
      for (const auto& run : line.runs) {
        const auto column = static_cast<std::size_t>(run.left / characterUnits(run.pitch));
        // The line is padded with blanks up to the run's end so that replace stays inside the
        // string; where columns overlap, later runs overwrite earlier ones.
        if (characters.size() < column + run.text.size()) {
          characters.resize(column + run.text.size(), ' ');
        }
        characters.replace(column, run.text.size(), run.text);
      }
      // The pitch tag comes from the first run alone, as expectedPages tags each whole line with
      // one pitch.
      text.push_back((line.runs[0].pitch == Pitch::Pica ? "P " : "E ") + characters);
    }
    out.push_back(text);
  }
  return out;
}

std::vector<PageText> expectedPages(const std::string& printerText) {
  std::vector<PageText> pages(1);
  std::istringstream lines(printerText);
  std::string line;
  bool elite = false;
  while (std::getline(lines, line)) {
    if (line.starts_with("<FF>")) {
      pages.emplace_back();
      line.erase(0, 4);
    }
    // The pitch carries over to later lines and pages. When one line holds both escapes, the
    // <ESC>P check runs second, so pica wins.
    if (line.find("<ESC>M") != std::string::npos) elite = true;
    if (line.find("<ESC>P") != std::string::npos) elite = false;
    replaceAll(line, "<ESC>M", "");
    replaceAll(line, "<ESC>P", "");
    // Drops the "$" end marker; trimEnd then removes the blank before it along with any other
    // trailing blanks.
    if (line.ends_with(" $")) line.pop_back();
    trimEnd(line);
    pages.back().push_back(line.empty() ? "" : (elite ? "E " : "P ") + line);
  }
  dropTrailingBlankLines(pages);
  return pages;
}

std::string bytesFromPrinterText(const std::string& text) {
  std::string bytes;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const bool ended = !line.ends_with("<no line end>");
    // 13 is the length of "<no line end>"; a line carrying it gets no "\r\n" appended.
    if (!ended) line.erase(line.size() - 13);
    if (line.ends_with(" $")) line.pop_back();
    replaceAll(line, "<FF>", "\f");
    replaceAll(line, "<ESC>", "\x1b");
    replaceAll(line, "<CR>", "\r");
    replaceAll(line, "<LF>", "\n");
    bytes += line + (ended ? "\r\n" : "");
  }
  return bytes;
}

std::string goldenText(const std::string& name) {
  std::ifstream in(std::string(TABULON_GOLDEN_DIR) + "/" + name + ".txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string sheetBytes(char family, const std::string& keys, std::uint64_t seed) {
  // Any family other than 'i' plays whole numbers; fractions are only reachable through playSheet.
  if (family == 'i') return playSheet(runIntegers, keys, seed)->port.bytes();
  return playSheet(runWholeNumbers, keys, seed)->port.bytes();
}

PlayedSheet playSheet(char family, const std::string& keys, std::uint64_t seed) {
  Headless h(kSampleSite, seed);
  h.host.type(keys);
  h.run(family == 'i' ? runIntegers : family == 'f' ? runFractions : runWholeNumbers);
  return {h.port.bytes(), h.port.keyStarts().at(0), h.port.jobs().at(0)};
}

}  // namespace tabulon::testing
