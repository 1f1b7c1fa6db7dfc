#pragma once
// A whole run of the program without a terminal: scripted keys, a virtual clock that jumps
// over pauses, printer bytes in memory, CDE.DAT from a string.

#include <memory>
#include <string>

#include "devices/site_file.hpp"
#include "golden.hpp"
#include "scripted_host.hpp"
#include "shell/program.hpp"
#include "test_doubles.hpp"
#include "worksheet/session.hpp"

namespace tabulon::testing {

inline const std::string kSampleSite = "SN-00417Springfield Elementary School\r\n";

struct Headless {
  explicit Headless(std::optional<std::string> siteBytes = kSampleSite,
                    std::optional<std::uint64_t> seed = 1234)
      : site(std::move(siteBytes)), random(seed), session(host, port, random, site) {}

  ScriptedHost host;
  MemoryPort port;
  FixedSiteFile site;
  Generator random;
  Session session;

  // Runs the program until it ends or the script is used up.
  std::optional<RunResult> runProgram();
  // Runs one procedure until it returns or the script is used up; true when it returned.
  template <typename Procedure>
  bool run(Procedure procedure) {
    try {
      procedure(session);
      return true;
    } catch (const ScriptEnded&) {
      return false;
    }
  }

  std::string row(int r) const;
  std::string screen() const;
  std::string dump() const;
  std::string printed() const;
};

inline std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace tabulon::testing
