// A random source stuck at one value can neither make a dialogue's example numbers nor a
// sheet's problems. Every family must end its run with the error report, naming the step
// that ran out, instead of hanging.
#include <gtest/gtest.h>

#include <string>

#include "devices/errors.hpp"
#include "error_of.hpp"
#include "families/decimal/run_decimals.hpp"
#include "families/fraction/run_fractions.hpp"
#include "families/integer/run_integers.hpp"
#include "families/whole/run_whole_numbers.hpp"
#include "harness.hpp"
#include "scripted_host.hpp"
#include "test_doubles.hpp"

namespace tabulon {
namespace {

TEST(StuckRandomSource, EveryFamilyEndsWithAnErrorAtTheStepThatRanOut) {
  struct Case {
    const char* name;
    void (*run)(Session&);
    const char* keys;  // operation, the family's questions, the count
    float value;       // 0 makes no example number; the others make equal problems
    const char* where;
  };
  const Case cases[] = {
      {"whole dialogue", runWholeNumbers,
       "121"
       "6\r",
       0.0f, "runDigitDialogue"},
      {"whole generation", runWholeNumbers,
       "121"
       "6\r",
       0.55f, "generateProblems"},
      {"integer dialogue", runIntegers,
       "121"
       "6\r",
       0.0f, "runDigitDialogue"},
      {"integer generation", runIntegers,
       "121"
       "6\r",
       0.55f, "generateProblems"},
      {"decimal dialogue", runDecimals,
       "1"
       "1\r"
       "21"
       "6\r",
       0.0f, "runDecimalDialogue"},
      {"decimal generation", runDecimals,
       "3"
       "1\r"
       "21"
       "6\r",
       0.555f, "generateMultiplyDivide"},
      {"fraction dialogue", runFractions,
       "1"
       "20\r"
       "20\r"
       "6\r",
       0.0f, "runFractionDialogue"},
      {"fraction generation", runFractions,
       "1"
       "20\r"
       "20\r"
       "6\r",
       0.55f, "generateFractions"},
  };
  for (const auto& c : cases) {
    ScriptedHost host;
    MemoryPort port;
    FixedSiteFile site(testing::kSampleSite);
    ForcedRandom stuck({}, c.value);
    Session session(host, port, stuck, site);
    host.type(c.keys);
    if (const auto e = testing::errorOf<FatalError>([&] { c.run(session); }, c.name)) {
      EXPECT_STREQ(e->what(), "Random numbers exhausted") << c.name;
      EXPECT_EQ(e->where(), c.where) << c.name;
    }
    EXPECT_EQ(port.bytes(), "") << c.name;
  }
}

}  // namespace
}  // namespace tabulon
