#pragma once
// The real terminal, through ncursesw: draws the Console model at the top left of the
// terminal (the border colour fills the rest), decodes keys into key texts, and waits for
// them without spinning. The terminal is restored when the host goes away, and the last
// screen is written again on the normal screen so that it stays on the display.
// A terminal that cannot serve (input not a terminal, TERM=dumb without cursor movement)
// is refused before anything is drawn: the constructor throws TerminalUnfit.

#include <functional>
#include <memory>
#include <stdexcept>

#include "devices/host.hpp"

namespace tabulon {

// Why the terminal cannot run the program, in one line for stderr.
struct TerminalUnfit : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TerminalHost : public Host {
 public:
  TerminalHost();
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  double clockSeconds() override;
  std::optional<std::string> waitKey(const Console& screen, Wait purpose,
                                     double timeoutSeconds) override;
  std::optional<std::string> takeWaitingKey() override;
  void showScreen(const Console& screen) override;

  // For a device that keeps the program waiting (a stalled printer): a stop signal ends
  // the run (HostStopped), CTRL+C breaks (BreakRequest), a resized terminal is drawn
  // again, and other keys wait for the next read.
  void checkWhileWaiting();

  // While a device keeps the program waiting and reads no key itself (a print service),
  // CTRL+C is let through as the interrupt it is on a terminal, so that it still ends the
  // wait at once; off again, it is a key read between screens.
  void breakKeyAsSignal(bool on);

  // A printing pause ends as soon as cut says so (a printer that has failed: there is
  // nothing to wait for), looked at between slices of the wait.
  void cutPausesWhen(std::function<bool()> cut);

  // Ends the full-screen mode and leaves this screen on the normal display.
  void finish(const Console& lastScreen);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tabulon
