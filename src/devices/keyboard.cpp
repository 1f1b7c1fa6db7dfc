/*
 * LineEdit::apply works out each key on a copy of the line, and Keyboard::editLine redraws through
 * LineEcho only when that copy differs from the line before. Keyboard keeps the keys it gets from
 * the Host in queue_. Both places that take keys from the host turn the break key into a
 * BreakRequest before it can be queued. readKey splits an extended key across two reads.
 * readAnswer runs editLine with the cursor shown and asks again until parseTypedAnswer accepts the
 * line.
 */
#include "devices/keyboard.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "devices/console.hpp"
#include "devices/errors.hpp"
#include "devices/host.hpp"
#include "devices/scan_codes.hpp"

namespace tabulon {

LineEdit LineEdit::apply(std::string_view key) const {
  LineEdit next = *this;
  if (key.size() == 2 && key[0] == 0) {
    switch (key[1]) {
      case keys::kLeft:
        // The comparison adds or takes away 1 only where there is room, so LEFT at 0 and RIGHT at
        // the end change nothing.
        next.cursor -= cursor > 0;
        break;
      case keys::kRight:
        next.cursor += cursor < text.size();
        break;
      case keys::kHome:
        next.cursor = 0;
        break;
      case keys::kEnd:
        next.cursor = text.size();
        break;
      case keys::kInsert:
        next.inserting = !inserting;
        break;
      case keys::kDelete:
        if (cursor < text.size()) next.text.erase(cursor, 1);
        break;
      default:
        break;
    }
    return next;
  }
  // The empty key and any longer text that is not an extended key leave the line as it was.
  if (key.size() != 1) return next;
  const char c = key[0];
  if (c == keys::kReturn) {
    next.cursor = text.size();
    next.ended = true;
  } else if (c == keys::kBackspace) {
    // "abc" with the cursor at 2 becomes "ac" with the cursor at 1.
    if (cursor > 0) next.text.erase(--next.cursor, 1);
  } else if (c == keys::kEscape) {
    next.text.clear();
    next.cursor = 0;
  } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
    // Typing over replaces the character under the cursor and never grows the line; at the end of
    // the line it inserts, within the 255 limit.
    if (!inserting && cursor < text.size()) {
      next.text[next.cursor++] = c;
    } else if (text.size() < kMaxLength) {
      next.text.insert(next.cursor++, 1, c);
    }
  }
  return next;
}

namespace {

// Draws a line being typed from where it started, whatever it was before; scrolling
// moves that starting point up with the text.
class LineEcho {
 public:
  explicit LineEcho(Console& console)
      : console_(console),
        anchorRow_(console.cursorRow()),
        anchorColumn_(std::min(console.cursorColumn(), Console::kColumns)),
        scrolls_(console.scrollCount()) {}

  void draw(const LineEdit& line) {
    console_.moveCursor(anchorRow_, anchorColumn_);
    std::string text = line.text;
    // Blanks over what a shorter line no longer covers.
    if (shown_ > text.size()) text.append(shown_ - text.size(), ' ');
    shown_ = line.text.size();
    console_.writeRaw(text);
    followScrolling();
    // Place the cursor after the character before it.
    const int offset = anchorColumn_ - 1 + static_cast<int>(line.cursor);
    int row = anchorRow_ + offset / Console::kColumns;
    const int column = offset % Console::kColumns + 1;
    // A cursor just past text that fills row 24 falls below it; each line end scrolls once, and
    // the anchor moves up with it.
    while (row > Console::kTextRows) {
      console_.moveCursor(Console::kTextRows, 1);
      console_.lineEnd();
      --row;
      followScrolling();
    }
    // An anchor scrolled off the top leaves rows below 1, so the cursor is held on row 1.
    console_.moveCursor(std::max(row, 1), column);
  }

 private:
  void followScrolling() {
    anchorRow_ -= static_cast<int>(console_.scrollCount() - scrolls_);
    scrolls_ = console_.scrollCount();
  }

  Console& console_;
  int anchorRow_;
  const int anchorColumn_;
  std::uint64_t scrolls_;
  std::size_t shown_ = 0;
};

}  // namespace

bool Keyboard::takeArrivedKey(Host::Wait purpose, double timeoutSeconds) {
  std::optional<std::string> key = host_.waitKey(console_, purpose, timeoutSeconds);
  if (!key) return false;
  if (*key == std::string(1, Host::kBreakKey)) throw BreakRequest{};
  queue_.push_back(std::move(*key));
  return true;
}

std::string Keyboard::nextKey() {
  while (queue_.empty()) takeArrivedKey(Host::Wait::ForKey, -1.0);
  std::string key = std::move(queue_.front());
  queue_.pop_front();
  return key;
}

std::string Keyboard::readKey() {
  std::string key = nextKey();
  // "\0H" gives "\0" now and "H" on the next readKey.
  if (key.size() > 1) {
    // The scan code waits for the next readKey.
    queue_.push_front(key.substr(1));
    key.resize(1);
  }
  return key;
}

std::string Keyboard::pollKey() {
  // A key already queued comes back at once, without asking the host.
  if (queue_.empty() && !takeArrivedKey(Host::Wait::Poll, kPollWaitSeconds)) return {};
  return nextKey();
}

void Keyboard::pauseSeconds(int n) {
  if (n <= 0) return;
  // Keys typed before the pause began do not end it.
  while (std::optional<std::string> key = host_.takeWaitingKey()) {
    if (*key == std::string(1, Host::kBreakKey)) throw BreakRequest{};
    queue_.push_back(std::move(*key));
  }
  // For n = 3, 54.6 rounds to 55 ticks, a wait of about 3.02 seconds.
  const double ticks = std::nearbyint(n * 18.2);
  takeArrivedKey(Host::Wait::Pause, ticks / 18.2);
}

std::string Keyboard::editLine() {
  LineEcho echo(console_);
  LineEdit line;
  for (;;) {
    LineEdit next = line.apply(nextKey());
    // A key that changes nothing draws nothing, so the screen is left alone.
    if (next == line) continue;
    line = std::move(next);
    echo.draw(line);
    if (line.ended) {
      console_.lineEnd();
      return line.text;
    }
  }
}

TypedAnswer Keyboard::readAnswer(AnswerKind kind) {
  // The cursor shows while a line is typed, whatever the screen had chosen before.
  const bool cursorWasVisible = console_.cursorVisible();
  for (;;) {
    console_.showCursor(true);
    TypedAnswer answer = parseTypedAnswer(editLine(), kind);
    // The cursor is put back before any message, so the message prints with the screen's own
    // cursor setting.
    console_.showCursor(cursorWasVisible);
    if (answer.status == TypedAnswer::Status::Ok) return answer;
    if (answer.status == TypedAnswer::Status::Overflow) console_.printText("Overflow");
    console_.printText("Redo from start");
  }
}

std::string Keyboard::readLineText() {
  return readAnswer(AnswerKind::Text).text;
}

float Keyboard::readLineSingle() {
  return static_cast<float>(readAnswer(AnswerKind::Single).number);
}

std::int16_t Keyboard::readLineInteger() {
  return static_cast<std::int16_t>(readAnswer(AnswerKind::Integer).number);
}

}  // namespace tabulon
