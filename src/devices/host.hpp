#pragma once
// The seam between the program and the machine it runs on: the clock and the keys. A
// terminal implements it for real; a scripted host plays keys against a virtual clock.

#include <optional>
#include <string>

namespace tabulon {

class Console;

// Key texts: one character, or character 0 and a scan code for function and cursor keys
// ("\0;" is F1, "\0H" the up arrow). Character 3 is CTRL+C, the program's break key.
class Host {
 public:
  static constexpr char kBreakKey = 3;

  virtual ~Host() = default;

  // Seconds since local midnight, with a fractional part.
  virtual double clockSeconds() = 0;

  // Why the program waits: for a person's key (no end), for a poll loop's next look at
  // the keys (a short wait), or for a pause that a key may end early.
  enum class Wait { ForKey, Poll, Pause };

  // Shows the screen, then waits for the next key for up to timeoutSeconds (ForKey waits
  // without end). Returns nothing when the time ran out. Must not spin while it waits.
  virtual std::optional<std::string> waitKey(const Console& screen, Wait purpose,
                                             double timeoutSeconds) = 0;

  // A key that has already arrived, without waiting at all; nothing when there is none.
  virtual std::optional<std::string> takeWaitingKey() = 0;

  // Brings the display up to date before work that may take a while (drawing problems,
  // writing to a slow printer), so that the user sees what the program is doing. Cheap
  // when nothing changed. Also where a stop request (SIGTERM) ends the run.
  virtual void showScreen(const Console& screen) = 0;
};

}  // namespace tabulon
