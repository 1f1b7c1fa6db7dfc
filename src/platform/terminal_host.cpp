/*
 * Drives an ncursesw screen for the Console model. The constructor refuses an unfit terminal, then
 * sets raw input with no echo and colours when the terminal has them. waitKey and showScreen draw
 * through State::draw, which repaints only when the console revision or the terminal size has
 * changed. waitKey reads keys in slices of at most 100 ms, so signals are looked at between
 * slices. checkWhileWaiting queues the keys read during a device stall in waitingKeys, and readOne
 * hands those out before it reads the terminal. finish ends curses and prints the last screen with
 * ANSI codes; after that, the destructor skips endwin.
 */
#include "platform/terminal_host.hpp"

#include <curses.h>

#include <sys/time.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <deque>
#include <map>
#include <string>

#include "devices/console.hpp"
#include "devices/errors.hpp"
#include "platform/glyphs.hpp"
#include "platform/key_codes.hpp"
#include "platform/size_notice.hpp"
#include "platform/stop_signals.hpp"
#include "platform/terminal_check.hpp"

namespace tabulon {
namespace {

// The 16-colour palette in its text-screen order (blue is 1, red 4) as ANSI colour indexes.
constexpr int kAnsiIndex[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The longest one wait for a key runs before it looks at signals again.
constexpr int kSliceMs = 100;

using SteadyClock = std::chrono::steady_clock;

}  // namespace

struct TerminalHost::State {
  SCREEN* screen = nullptr;
  bool finished = false;
  bool colours = false;
  bool manyColours = false;
  GlyphTable glyphs{localeCanShow};
  std::map<int, short> pairs;
  // Keys read while the program waited on a device, for the next read.
  std::deque<std::string> waitingKeys;
  std::function<bool()> cutPause;
  // The screen last shown, to draw again after a resize during such a wait.
  const Console* lastScreen = nullptr;
  // All ones, so the first draw never matches a real revision; a resize sets it back to all ones
  // to force a repaint.
  std::uint64_t drawnRevision = ~std::uint64_t{0};
  int drawnLines = 0;
  int drawnColumns = 0;

  short pairFor(int fg, int bg) {
    // With 16 or more colours, the bright bit (8) is added to the ANSI index. Otherwise brightness
    // becomes bold in putCell. For example, fg 12 gives index 9, or index 1 with bold.
    const int curFg = manyColours ? kAnsiIndex[fg & 7] + (fg & 8) : kAnsiIndex[fg & 7];
    const int curBg = kAnsiIndex[bg & 7];
    // The key is unique, since curFg is below 16 and curBg below 8. Pair numbers start at 1, and
    // once COLOR_PAIRS runs out, pair 0 is used.
    const int key = curFg * 16 + curBg;
    auto it = pairs.find(key);
    if (it != pairs.end()) return it->second;
    const auto pair = static_cast<short>(pairs.size() + 1);
    if (pair >= COLOR_PAIRS) return 0;
    init_pair(pair, static_cast<short>(curFg), static_cast<short>(curBg));
    pairs.emplace(key, pair);
    return pair;
  }

  void putCell(int y, int x, char32_t ch, int fg, int bg) {
    attr_t attrs = A_NORMAL;
    // A value of 16 or more carries blink; the low four bits are the colour.
    if (fg >= 16) attrs |= A_BLINK;
    fg &= 15;
    if (!manyColours && fg >= 8) attrs |= A_BOLD;
    const wchar_t text[2] = {static_cast<wchar_t>(ch), L'\0'};
    cchar_t cell;
    setcchar(&cell, text, attrs, colours ? pairFor(fg, bg) : 0, nullptr);
    mvadd_wch(y, x, &cell);
  }

  // The notice shows in place of the screen.
  static bool tooSmall() { return LINES < Console::kRows || COLS < Console::kColumns; }

  void draw(const Console& console, bool force) {
    if (!force && console.revision() == drawnRevision && LINES == drawnLines &&
        COLS == drawnColumns) {
      return;
    }
    drawnRevision = console.revision();
    drawnLines = LINES;
    drawnColumns = COLS;
    if (tooSmall()) {
      attrset(A_NORMAL);
      erase();
      int y = 0;
      for (const std::string& line : sizeNotice(COLS, LINES)) mvaddnstr(y++, 0, line.c_str(), COLS);
      curs_set(0);
      refresh();
      return;
    }
    for (int y = 0; y < LINES; ++y) {
      for (int x = 0; x < COLS; ++x) {
        // The Console is 1-based and curses is 0-based. Cells past the Console get the border
        // colour as their background.
        if (y < Console::kRows && x < Console::kColumns) {
          const Cell& cell = console.cellAt(y + 1, x + 1);
          putCell(y, x, glyphs[cell.ch], cell.fg, cell.bg);
        } else {
          putCell(y, x, U' ', 7, console.borderColour() & 7);
        }
      }
    }
    // The cursor column is clamped to the last column before the shift to 0-based.
    const int column = std::min(console.cursorColumn(), Console::kColumns);
    move(console.cursorRow() - 1, column - 1);
    curs_set(console.cursorVisible() ? 1 : 0);
    refresh();
  }

  std::optional<std::string> readOne(int timeoutMs) {
    if (!waitingKeys.empty()) {
      std::string key = std::move(waitingKeys.front());
      waitingKeys.pop_front();
      return key;
    }
    return readTerminal(timeoutMs);
  }

  // Nothing when no key came in time; an empty text when the terminal was resized.
  std::optional<std::string> readTerminal(int timeoutMs) {
    timeout(timeoutMs);
    wint_t ch = 0;
    const int result = get_wch(&ch);
    if (result == ERR) return std::nullopt;
    if (result == KEY_CODE_YES && ch == KEY_RESIZE) {
      drawnRevision = ~std::uint64_t{0};
      return std::string();  // no key, but the screen wants drawing again
    }
    std::optional<std::string> text = keyText(static_cast<int>(ch), result == KEY_CODE_YES);
    // Keys typed over the notice would act on a screen the person cannot see, even later
    // (ESC at the printer prompt would drop the sheet unseen); they are dropped. The break
    // key still ends the run.
    if (!text || (tooSmall() && *text != std::string(1, Host::kBreakKey))) return std::string();
    return text;
  }
};

TerminalHost::TerminalHost() : state_(std::make_unique<State>()) {
  if (std::optional<std::string> reason = terminalUnfitReason()) throw TerminalUnfit(*reason);
  state_->screen = newterm(nullptr, stdout, stdin);
  if (state_->screen == nullptr) throw TerminalUnfit("the terminal cannot be opened");
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  state_->colours = has_colors();
  if (state_->colours) {
    start_color();
    state_->manyColours = COLORS >= 16;
  }
}

TerminalHost::~TerminalHost() {
  if (!state_->finished) endwin();
  delscreen(state_->screen);
}

double TerminalHost::clockSeconds() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  const std::time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  // Microseconds are cut to whole hundredths: 123456 µs becomes 0.12 s. The result counts seconds
  // since local midnight.
  const double hundredths = static_cast<double>(now.tv_usec / 10000) / 100.0;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + hundredths;
}

std::optional<std::string> TerminalHost::waitKey(const Console& screen, Wait purpose,
                                                 double timeoutSeconds) {
  // ForKey has no deadline; its deadline is set to now and never looked at.
  const bool endless = purpose == Wait::ForKey;
  const auto deadline =
      SteadyClock::now() +
      std::chrono::microseconds(static_cast<long long>((endless ? 0.0 : timeoutSeconds) * 1e6));
  int quickFailures = 0;
  for (;;) {
    // The break key is taken before the stop check because takeBreakSignal clears only SIGINT.
    if (takeBreakSignal()) return std::string(1, kBreakKey);
    if (const int signal = pendingStopSignal()) throw HostStopped{signal};
    state_->lastScreen = &screen;
    state_->draw(screen, false);
    int sliceMs = kSliceMs;
    if (!endless) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
      if (left.count() <= 0) return std::nullopt;
      if (purpose == Wait::Pause && state_->cutPause && state_->cutPause()) return std::nullopt;
      // A slice never runs past the deadline.
      sliceMs = std::min<int>(kSliceMs, static_cast<int>(left.count()));
    }
    const auto sliceStart = SteadyClock::now();
    std::optional<std::string> key = state_->readOne(sliceMs);
    // An empty text (a resize or a dropped key) loops back to draw again.
    if (key && !key->empty()) return key;
    // Only an ERR returned in under half its slice counts toward the limit; a read that ran its
    // slice, or an empty text, resets the count.
    if (!key && SteadyClock::now() - sliceStart < std::chrono::milliseconds(sliceMs / 2)) {
      // Reads that fail at once, again and again: the terminal has gone away.
      if (++quickFailures > 50) throw HostStopped{SIGHUP};
    } else {
      quickFailures = 0;
    }
  }
}

std::optional<std::string> TerminalHost::takeWaitingKey() {
  for (;;) {
    // Does not wait: it returns a queued or already typed key and skips empty texts; with none, it
    // returns nothing.
    std::optional<std::string> key = state_->readOne(0);
    if (!key) return std::nullopt;
    if (!key->empty()) return key;
  }
}

void TerminalHost::showScreen(const Console& screen) {
  // SIGINT is left for waitKey to take as the break key.
  if (const int signal = pendingStopSignal(); signal != 0 && signal != SIGINT) {
    throw HostStopped{signal};
  }
  state_->lastScreen = &screen;
  state_->draw(screen, false);
}

void TerminalHost::checkWhileWaiting() {
  if (takeBreakSignal()) throw BreakRequest{};
  if (const int signal = pendingStopSignal()) throw HostStopped{signal};
  // Reads without waiting until nothing is left, so every key typed during a stall is queued in
  // order.
  while (std::optional<std::string> key = state_->readTerminal(0)) {
    if (key->empty()) {
      if (state_->lastScreen != nullptr) state_->draw(*state_->lastScreen, false);
    } else if (*key == std::string(1, kBreakKey)) {
      throw BreakRequest{};
    } else {
      state_->waitingKeys.push_back(std::move(*key));
    }
  }
}

void TerminalHost::cutPausesWhen(std::function<bool()> cut) {
  state_->cutPause = std::move(cut);
}

void TerminalHost::breakKeyAsSignal(bool on) {
  if (state_->finished) return;
  // In cbreak mode the terminal turns CTRL+C into SIGINT, which onStopSignal notes; raw mode
  // passes it back as a key.
  if (on) {
    noraw();
    cbreak();
  } else {
    raw();
  }
}

void TerminalHost::finish(const Console& lastScreen) {
  if (state_->finished) return;
  state_->finished = true;
  endwin();
  std::string out;
  for (int r = 1; r <= Console::kRows; ++r) {
    int fg = -1;
    int bg = -1;
    for (int c = 1; c <= Console::kColumns; ++c) {
      const Cell& cell = lastScreen.cellAt(r, c);
      // A colour sequence is written only when the colours change; fg and bg start at -1, so each
      // row opens with one.
      if (state_->colours && (cell.fg != fg || cell.bg != bg)) {
        fg = cell.fg;
        bg = cell.bg;
        const int colour = fg & 15;
        // Bright foregrounds use 90-97, others 30-37, and backgrounds 40-47; blink adds 5. For
        // example, fg 12 on bg 1 gives ESC[0;91;44m.
        out += "\x1b[0;" + std::string(fg >= 16 ? "5;" : "") +
               std::to_string(colour >= 8 ? 90 + kAnsiIndex[colour - 8] : 30 + kAnsiIndex[colour]) +
               ";" + std::to_string(40 + kAnsiIndex[bg & 7]) + "m";
      }
      out += localeBytes(state_->glyphs[cell.ch]);
    }
    // The reset at the end of each row keeps the last background from running on past the line.
    out += state_->colours ? "\x1b[0m\n" : "\n";
  }
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace tabulon
