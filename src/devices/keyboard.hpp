#pragma once
// Keys as the program sees them: a queue of key texts fed by the host. readKey waits and
// hands out one character at a time (an extended key gives character 0, then its scan
// code); pollKey never waits for a person and hands out a whole key ("\0;" for F1).
// pauseSeconds ends early only for a key that arrives during the wait; that key stays
// queued for the next read.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "devices/host.hpp"
#include "devices/typed_input.hpp"

namespace tabulon {

class Console;

// A line being typed, as a value: apply gives the line after one more key, and the
// Keyboard only draws what it gives. Typing inserts at the cursor (INSERT switches to
// typing over), BACKSPACE and DELETE remove the character before and under the cursor,
// ESC empties the line, RETURN ends it; the line never grows past 255 characters. Keys
// that mean nothing here leave the line as it was.
struct LineEdit {
  static constexpr std::size_t kMaxLength = 255;

  std::string text;
  std::size_t cursor = 0;  // characters before the cursor
  bool inserting = true;
  bool ended = false;  // RETURN was pressed: text is the answer

  LineEdit apply(std::string_view key) const;
  bool operator==(const LineEdit&) const = default;
};

class Keyboard {
 public:
  // How long one pollKey may wait for a key before it answers "none": a poll loop then
  // idles instead of spinning a core, and a key still answers within a tick.
  static constexpr double kPollWaitSeconds = 1.0 / 18.2;
  static constexpr std::size_t kMaxLineLength = LineEdit::kMaxLength;

  Keyboard(Host& host, Console& console) : host_(host), console_(console) {}

  std::string readKey();
  std::string pollKey();

  // One edited line, echoed at the cursor, ended by RETURN. A number that is not one gets
  // "Redo from start", one out of range "Overflow" first, and the line is read again.
  std::string readLineText();
  float readLineSingle();
  std::int16_t readLineInteger();

  // Waits n whole seconds, counted in ticks of 1/18.2 second.
  void pauseSeconds(int n);

 private:
  std::string nextKey();  // waits; turns the break key into a BreakRequest
  bool takeArrivedKey(Host::Wait purpose, double timeoutSeconds);
  TypedAnswer readAnswer(AnswerKind kind);
  std::string editLine();

  Host& host_;
  Console& console_;
  std::deque<std::string> queue_;
};

}  // namespace tabulon
