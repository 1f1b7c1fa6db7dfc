#include "devices/keyboard.hpp"

#include <cmath>
#include <cstdint>

#include "devices/console.hpp"
#include "devices/errors.hpp"
#include "devices/host.hpp"

namespace tabulon {
namespace {

constexpr char kReturn = 13;
constexpr char kBackspace = 8;
constexpr char kEscape = 27;
// Scan codes of the editing keys.
constexpr char kHome = 71;
constexpr char kLeft = 75;
constexpr char kRight = 77;
constexpr char kEnd = 79;
constexpr char kInsert = 82;
constexpr char kDelete = 83;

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
  if (key.size() > 1) {
    // The scan code waits for the next readKey.
    queue_.push_front(key.substr(1));
    key.resize(1);
  }
  return key;
}

std::string Keyboard::pollKey() {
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
  const double ticks = std::nearbyint(n * 18.2);
  takeArrivedKey(Host::Wait::Pause, ticks / 18.2);
}

std::string Keyboard::editLine() {
  // The line is redrawn from where it started after every edit; scrolling moves that
  // starting point up with the text.
  int anchorRow = console_.cursorRow();
  const int anchorColumn = std::min(console_.cursorColumn(), Console::kColumns);
  std::uint64_t scrolls = console_.scrollCount();
  std::string line;
  std::size_t cursor = 0;
  std::size_t shown = 0;
  bool inserting = true;

  auto redraw = [&] {
    console_.moveCursor(anchorRow, anchorColumn);
    std::string text = line;
    if (shown > line.size()) text.append(shown - line.size(), ' ');
    shown = line.size();
    console_.writeRaw(text);
    anchorRow -= static_cast<int>(console_.scrollCount() - scrolls);
    scrolls = console_.scrollCount();
    // Place the cursor after the character before it.
    const int offset = anchorColumn - 1 + static_cast<int>(cursor);
    int row = anchorRow + offset / Console::kColumns;
    const int column = offset % Console::kColumns + 1;
    while (row > Console::kTextRows) {
      console_.moveCursor(Console::kTextRows, 1);
      console_.lineEnd();
      --row;
      --anchorRow;
      scrolls = console_.scrollCount();
    }
    console_.moveCursor(std::max(row, 1), column);
  };

  for (;;) {
    const std::string key = nextKey();
    if (key.size() == 2 && key[0] == 0) {
      switch (key[1]) {
        case kLeft:
          cursor -= cursor > 0;
          break;
        case kRight:
          cursor += cursor < line.size();
          break;
        case kHome:
          cursor = 0;
          break;
        case kEnd:
          cursor = line.size();
          break;
        case kInsert:
          inserting = !inserting;
          break;
        case kDelete:
          if (cursor < line.size()) line.erase(cursor, 1);
          break;
        default:
          continue;
      }
    } else if (key.size() == 1) {
      const char c = key[0];
      if (c == kReturn) {
        cursor = line.size();
        redraw();
        console_.lineEnd();
        return line;
      }
      if (c == kBackspace) {
        if (cursor == 0) continue;
        line.erase(--cursor, 1);
      } else if (c == kEscape) {
        line.clear();
        cursor = 0;
      } else if (static_cast<unsigned char>(c) >= 32 && c != 127) {
        if (inserting || cursor == line.size()) {
          if (line.size() >= kMaxLineLength) continue;
          line.insert(cursor, 1, c);
        } else {
          line[cursor] = c;
        }
        ++cursor;
      } else {
        continue;
      }
    } else {
      continue;
    }
    redraw();
  }
}

TypedAnswer Keyboard::readAnswer(AnswerKind kind) {
  // The cursor shows while a line is typed, whatever the screen had chosen before.
  const bool cursorWasVisible = console_.cursorVisible();
  for (;;) {
    console_.showCursor(true);
    TypedAnswer answer = parseTypedAnswer(editLine(), kind);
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
