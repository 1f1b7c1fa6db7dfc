#pragma once
// The ways a run can end early. A FatalError ends the program with the error report
// (its message, where it happened, then "Hit any key to return to system"); a
// BreakRequest ends it at once with "*Break*".

#include <stdexcept>
#include <string>

namespace tabulon {

class FatalError : public std::runtime_error {
 public:
  FatalError(const std::string& message, std::string where)
      : std::runtime_error(message), where_(std::move(where)) {}
  const std::string& where() const { return where_; }

 private:
  std::string where_;
};

struct BreakRequest {};

// The host was told to stop (SIGTERM, SIGHUP) or its terminal went away.
struct HostStopped {
  int signal = 0;
};

}  // namespace tabulon
