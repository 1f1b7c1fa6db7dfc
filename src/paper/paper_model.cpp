/*
 * Runs the printer carriage over a byte stream. PaperFeed tracks page, line, horizontal place in
 * sixtieths of an inch and pitch, and gathers neighbouring characters into runs, each filed on its
 * page and line only when it closes. Both layOutPages drive one PaperFeed; the marked one feeds
 * the bytes in two slices so it can read the carriage's state between them, then finish() closes
 * the last run.
 */
#include "paper/paper_model.hpp"

#include <algorithm>

namespace tabulon {
namespace {

constexpr char kEscape = 27;

class PaperFeed {
 public:
  // A length below one counts as one, so running past a form always reaches the next page.
  explicit PaperFeed(int linesPerPage) : linesPerPage_(linesPerPage < 1 ? 1 : linesPerPage) {}

  void feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c == kEscape) {
        if (++i < bytes.size()) command(bytes[i]);
      } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
        print(c);
      } else if (c == '\r') {
        closeRun();
        x_ = 0;
      } else if (c == '\n') {
        lineFeed();
      } else if (c == '\f') {
        closeRun();
        ++page_;
        line_ = 0;
        x_ = 0;
      } else if (c == '\b') {
        x_ = x_ > characterUnits(pitch_) ? x_ - characterUnits(pitch_) : 0;
      }
    }
  }

  int page() const { return page_; }
  int line() const { return line_; }
  Pitch pitch() const { return pitch_; }

  std::vector<Page> finish() {
    closeRun();
    return std::move(pages_);
  }

 private:
  // ESC @ resets the printer, which puts it back in pica; other commands change nothing
  // that shows on paper.
  void command(char letter) {
    if (letter == 'M') pitch_ = Pitch::Elite;
    if (letter == 'P' || letter == '@') pitch_ = Pitch::Pica;
  }

  void print(char c) {
    const int width = characterUnits(pitch_);
    // Wraps before printing: the 81st pica character (480 + 6 > 480) goes to column 1 of the next
    // line.
    if (x_ + width > kLineUnits) lineFeed();
    const bool continues = open_ && run_.pitch == pitch_ &&
                           run_.left + static_cast<int>(run_.text.size()) * width == x_;
    if (!continues) {
      closeRun();
      // A blank never opens a run, so runs never start with one and find_last_not_of in closeRun
      // never returns npos.
      if (c != ' ') {
        run_ = Run{pitch_, x_, {}};
        open_ = true;
      }
    }
    if (open_) run_.text.push_back(c);
    x_ += width;
  }

  void lineFeed() {
    closeRun();
    x_ = 0;
    if (++line_ == linesPerPage_) {
      ++page_;
      line_ = 0;
    }
  }

  void closeRun() {
    if (!open_) return;
    open_ = false;
    const auto last = run_.text.find_last_not_of(' ');
    run_.text.erase(last + 1);
    // Pages and lines are made only when a run is filed, so trailing empty lines and pages never
    // appear.
    if (pages_.size() <= static_cast<std::size_t>(page_)) pages_.resize(page_ + 1);
    auto& lines = pages_[page_].lines;
    if (lines.size() <= static_cast<std::size_t>(line_)) lines.resize(line_ + 1);
    lines[line_].runs.push_back(std::move(run_));
  }

  const int linesPerPage_;
  std::vector<Page> pages_;
  int page_ = 0;
  int line_ = 0;
  int x_ = 0;
  Pitch pitch_ = Pitch::Pica;
  Run run_;
  bool open_ = false;
};

}  // namespace

std::vector<Page> layOutPages(std::string_view printerBytes, int linesPerPage) {
  PaperFeed feed(linesPerPage);
  feed.feed(printerBytes);
  return feed.finish();
}

MarkedPages layOutPages(std::string_view printerBytes, int linesPerPage, std::size_t mark) {
  PaperFeed feed(linesPerPage);
  mark = std::min(mark, printerBytes.size());
  feed.feed(printerBytes.substr(0, mark));
  MarkedPages out;
  out.pagesBefore = static_cast<std::size_t>(feed.page());
  out.line = feed.line();
  out.pitch = feed.pitch();
  feed.feed(printerBytes.substr(mark));
  out.pages = feed.finish();
  return out;
}

}  // namespace tabulon
