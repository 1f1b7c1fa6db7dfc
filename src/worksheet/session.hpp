#pragma once
// One run of the program: the devices it talks to and the few values every part shares
// (the operand pools, the escape key, the last operation picked). The families get the
// session and nothing else; each keeps its per-sheet values to itself.

#include <array>
#include <string>

#include "devices/console.hpp"
#include "devices/host.hpp"
#include "devices/keyboard.hpp"
#include "devices/printer.hpp"
#include "devices/random_source.hpp"
#include "devices/site_file.hpp"
#include "worksheet/choices.hpp"
#include "worksheet/operation.hpp"

namespace tabulon {

// 101 Singles, indexes 0 to 100; index 0 is never filled.
using OperandPool = std::array<float, 101>;

struct Session {
  Session(Host& hostRef, PrinterPort& port, RandomSource& randomRef, SiteFile& site)
      : host(hostRef),
        keyboard(hostRef, console),
        printer(port),
        random(randomRef),
        siteFile(site) {
    printer.setBeforeWrite([this] { host.showScreen(console); });
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Host& host;
  Console console;
  Keyboard keyboard;
  Printer printer;
  RandomSource& random;
  SiteFile& siteFile;

  OperandPool OperandA{};
  OperandPool OperandB{};
  const std::string EscapeKey = std::string(1, '\x1b');
  Operation OperationCode = Operation::None;
  // What batch mode and the page ask of the problems; none at the terminal, where every
  // family draws as it always has.
  ProblemChoices choices;

  double clockSeconds() { return host.clockSeconds(); }
  // Every family seeds from the clock; a fixed seed, when set, takes its place.
  void seedRandom() { random.seedRandom(clockSeconds()); }
  float randomUnit() { return random.randomUnit(); }
  // Shows the screen as it is now, before work that takes time.
  void showScreen() { host.showScreen(console); }
};

}  // namespace tabulon
