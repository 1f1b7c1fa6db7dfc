#pragma once
// A whole run of the program without a terminal: scripted keys, a virtual clock that jumps
// over pauses, printer bytes in memory, CDE.DAT from a string.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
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

// One procedure (a family's dialogue and sheet) played on a fresh session from scripted
// keys, with the sample CDE.DAT and a seeded generator. playKeys stops wherever the script
// ends, for the screens partway through a dialogue; playSheet also expects the procedure to
// have returned (the sheet printed, or the dialogue left), naming the keys when it did not.
template <typename Procedure>
std::unique_ptr<Headless> playKeys(Procedure procedure, const std::string& keys,
                                   std::uint64_t seed) {
  auto h = std::make_unique<Headless>(kSampleSite, seed);
  h->host.type(keys);
  h->run(procedure);
  return h;
}
template <typename Procedure>
std::unique_ptr<Headless> playSheet(Procedure procedure, const std::string& keys,
                                    std::uint64_t seed) {
  auto h = std::make_unique<Headless>(kSampleSite, seed);
  h->host.type(keys);
  EXPECT_TRUE(h->run(procedure)) << "the run waited for more keys after " << keys;
  return h;
}

inline std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

}  // namespace tabulon::testing
