#pragma once
// Keys as the program sees them: a queue of key texts fed by the host. readKey waits and
// hands out one character at a time (an extended key gives character 0, then its scan
// code); pollKey never waits for a person and hands out a whole key ("\0;" for F1).
// pauseSeconds ends early only for a key that arrives during the wait; that key stays
// queued for the next read.

#include <deque>
#include <string>

#include "devices/host.hpp"
#include "devices/typed_input.hpp"

namespace tabulon {

class Console;

class Keyboard {
 public:
  // How long one pollKey may wait for a key before it answers "none": a poll loop then
  // idles instead of spinning a core, and a key still answers within a tick.
  static constexpr double kPollWaitSeconds = 1.0 / 18.2;
  static constexpr std::size_t kMaxLineLength = 255;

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
