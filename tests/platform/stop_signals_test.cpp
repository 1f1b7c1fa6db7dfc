#include "platform/stop_signals.hpp"

#include <gtest/gtest.h>

#include <csignal>

namespace tabulon {
namespace {

// Each test program runs its tests in one process: the stop signals that end a run
// (SIGTERM, SIGHUP) stay noted once raised, so only the break key is raised here.
TEST(StopSignals, WriteSignalsAreIgnoredAndTheBreakKeyIsTakenOnce) {
  installSignalPolicy();
  EXPECT_EQ(std::raise(SIGPIPE), 0);  // the process lives on
  EXPECT_EQ(std::raise(SIGXFSZ), 0);
  EXPECT_EQ(pendingStopSignal(), 0);

  EXPECT_FALSE(takeBreakSignal());
  EXPECT_EQ(std::raise(SIGINT), 0);
  EXPECT_EQ(pendingStopSignal(), SIGINT);
  EXPECT_TRUE(takeBreakSignal());
  EXPECT_FALSE(takeBreakSignal());
  EXPECT_EQ(pendingStopSignal(), 0);
}

}  // namespace
}  // namespace tabulon
