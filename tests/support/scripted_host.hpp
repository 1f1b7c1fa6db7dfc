#pragma once
// A host without a person: keys come from a script and time is virtual. Waiting costs no
// real time: a wait that no key ends moves the clock to its end at once. Each scripted key
// arrives a given number of seconds after the key before it was taken (0: as soon as the
// program waits, or typed ahead when the program looks for waiting keys). When the script is used
// up and the program waits for a key without end, or polls for one, the run is over: waitKey throws
// ScriptEnded.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "devices/host.hpp"

namespace tabulon {

struct ScriptEnded {};

struct ScriptedKey {
  std::string key;
  double delaySeconds = 0.0;
};

class ScriptedHost : public Host {
 public:
  explicit ScriptedHost(double startSeconds = 36000.0) : now_(startSeconds) {}

  // Queues every character of text as its own key.
  ScriptedHost& type(const std::string& text, double delaySeconds = 0.0);
  ScriptedHost& press(const std::string& key, double delaySeconds = 0.0);

  double clockSeconds() override { return now_; }
  std::optional<std::string> waitKey(const Console& screen, Wait purpose,
                                     double timeoutSeconds) override;
  // Keys whose delay has passed count as typed ahead.
  std::optional<std::string> takeWaitingKey() override;
  // Nothing to draw; counts the calls, so tests can see the screen was brought up to date.
  void showScreen(const Console&) override { ++shows_; }
  int screenShows() const { return shows_; }

  // Moves virtual time without a wait (work that takes time).
  void advance(double seconds) { now_ += seconds; }
  bool scriptUsedUp() const { return keys_.empty(); }
  // Every wait the program made, in virtual seconds, for checking pauses.
  const std::vector<double>& waits() const { return waits_; }

 private:
  std::deque<ScriptedKey> keys_;
  double now_;
  double lastTaken_ = 0.0;
  bool started_ = false;
  std::vector<double> waits_;
  int shows_ = 0;
};

}  // namespace tabulon
