/*
 * Feeds queued keys to the program on a virtual clock. type and press append keys to the queue;
 * waitKey and takeWaitingKey take them from the front. Each key is due delaySeconds after the key
 * before it was taken, and the first key's delay counts from the first time the queue is
 * consulted. Only waitKey moves the clock, and it records every wait in waits_.
 */
#include "scripted_host.hpp"

namespace tabulon {

ScriptedHost& ScriptedHost::type(const std::string& text, double delaySeconds) {
  for (char c : text) {
    // Only the first character carries the delay: type("ab", 2) queues a due after 2 s and b due
    // at once after it.
    keys_.push_back({std::string(1, c), delaySeconds});
    delaySeconds = 0.0;
  }
  return *this;
}

ScriptedHost& ScriptedHost::press(const std::string& key, double delaySeconds) {
  keys_.push_back({key, delaySeconds});
  return *this;
}

std::optional<std::string> ScriptedHost::waitKey(const Console&, Wait purpose,
                                                 double timeoutSeconds) {
  const bool endless = purpose == Wait::ForKey;
  const bool polling = purpose == Wait::Poll;
  if (keys_.empty()) {
    // With the script used up, a wait with a timeout ends by timing out, and the clock moves by
    // the whole timeout.
    if (endless || polling) throw ScriptEnded{};
    waits_.push_back(timeoutSeconds);
    now_ += timeoutSeconds;
    return std::nullopt;
  }
  if (!started_) {
    lastTaken_ = now_;
    started_ = true;
  }
  // With lastTaken_ 10, a delay of 3 and now_ 11, waited is 2; if the timeout were 1, the wait
  // would time out at 12 and the key would stay queued. Wait::ForKey ignores the timeout.
  const double arrival = lastTaken_ + keys_.front().delaySeconds;
  const double waited = arrival > now_ ? arrival - now_ : 0.0;
  if (!endless && waited > timeoutSeconds) {
    waits_.push_back(timeoutSeconds);
    now_ += timeoutSeconds;
    return std::nullopt;
  }
  waits_.push_back(waited);
  now_ += waited;
  lastTaken_ = now_;
  std::string key = std::move(keys_.front().key);
  keys_.pop_front();
  return key;
}

std::optional<std::string> ScriptedHost::takeWaitingKey() {
  if (keys_.empty()) return std::nullopt;
  if (!started_) {
    lastTaken_ = now_;
    started_ = true;
  }
  // A key that is not yet due stays queued, and the clock does not move, so a poll sees only keys
  // already typed ahead.
  if (lastTaken_ + keys_.front().delaySeconds > now_) return std::nullopt;
  lastTaken_ = now_;
  std::string key = std::move(keys_.front().key);
  keys_.pop_front();
  return key;
}

}  // namespace tabulon
