// The golden comparison must catch every difference, the last line ending included; a step
// that should fail fails the test when it does not.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "error_of.hpp"
#include "golden.hpp"

namespace tabulon {
namespace {

TEST(GoldenFiles, EveryDifferenceFailsAndLeavesTheActualText) {
  if (const char* update = std::getenv("TABULON_UPDATE_GOLDEN"); update && update[0] == '1') {
    GTEST_SKIP() << "golden files are being rewritten";
  }
  const std::string name = "support/sample";
  const std::string reference = "line one\nline two\n";
  // This passes only if support/sample.txt holds exactly these two lines with their line ends;
  // each failing call below compares against it.
  testing::expectGolden(name, reference);  // the reference itself matches
  EXPECT_NONFATAL_FAILURE(testing::expectGolden(name, "line one\nline 2\n"), "at line 2");
  // The same lines but with no final "\n": getline sees equal lines, so the failure is reported as
  // a difference at the end.
  EXPECT_NONFATAL_FAILURE(testing::expectGolden(name, "line one\nline two"), "at its end");
  EXPECT_NONFATAL_FAILURE(testing::expectGolden(name, "line one\n"), "at line 2");
  EXPECT_NONFATAL_FAILURE(testing::expectGolden("support/missing", "x\n"), "no golden file");
  // Removes the .actual files that the failing calls wrote, so a passing run leaves no candidates
  // behind.
  std::filesystem::remove(std::string(TABULON_GOLDEN_DIR) + "/support/missing.txt.actual");
  std::filesystem::remove(std::string(TABULON_GOLDEN_DIR) + "/support/sample.txt.actual");
}

// errorOf must report, using the given description, a step that returns normally or throws
// ScriptEnded, and must hand back an error the step throws, with its message and place.
TEST(ErrorOf, AStepThatEndsWithoutTheErrorFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(testing::errorOf<FatalError>([] {}, "the disk is full"),
                          "it ended without the error: the disk is full");
  EXPECT_NONFATAL_FAILURE(testing::errorOf<FatalError>([] { throw ScriptEnded{}; }, "a stop"),
                          "it waited for more keys: a stop");
  const auto error =
      testing::errorOf<FatalError>([] { throw FatalError("Disk full", "saving"); }, "");
  ASSERT_TRUE(error);
  EXPECT_STREQ(error->what(), "Disk full");
  EXPECT_EQ(error->where(), "saving");
}

}  // namespace
}  // namespace tabulon
