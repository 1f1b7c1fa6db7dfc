#pragma once
// One fraction run from scripted keys: the operation, the maxima and the count, each
// typed answer ended by RETURN, then SPACE or ESC at the printer prompt.

#include <memory>
#include <string>

#include "families/fraction/run_fractions.hpp"
#include "harness.hpp"

namespace tabulon::testing {

inline std::unique_ptr<Headless> playFractions(const std::string& keys, std::uint64_t seed = 7) {
  auto h = std::make_unique<Headless>(kSampleSite, seed);
  h->host.type(keys);
  h->run(runFractions);
  return h;
}

}  // namespace tabulon::testing
