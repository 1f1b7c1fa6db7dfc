#pragma once
// The real terminal, through ncursesw: draws the Console model at the top left of the
// terminal (the border colour fills the rest), decodes keys into key texts, and waits for
// them without spinning. The terminal is restored when the host goes away, and the last
// screen is written again on the normal screen so that it stays on the display.

#include <memory>

#include "devices/host.hpp"

namespace tabulon {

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

  // Ends the full-screen mode and leaves this screen on the normal display.
  void finish(const Console& lastScreen);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Installs handlers that turn SIGTERM, SIGHUP and SIGINT into an orderly end.
void installStopSignals();

}  // namespace tabulon
