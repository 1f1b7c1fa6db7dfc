#include "platform/raw_file_port.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "devices/errors.hpp"
#include "platform/stop_signals.hpp"

namespace tabulon {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A folder of its own for each test, removed afterwards.
class RawFilePortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tabulon-port-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path fifo(const char* name) {
    const fs::path path = folder_ / name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }

  fs::path folder_;
};

// The message of the FatalError that action ends with, or "" when it ends without one.
template <typename Action>
std::string failureOf(Action action) {
  try {
    action();
  } catch (const FatalError& e) {
    return e.what();
  }
  return "";
}

TEST_F(RawFilePortTest, AppendsCreatesAndNeverTruncates) {
  const fs::path path = folder_ / "out.prn";
  {
    RawFilePort port(path.string());
    port.write("first\r\n");
  }
  {
    RawFilePort port(path.string());
    port.write("new\f");
    port.write("\r\n");
    port.endJob();
  }
  EXPECT_EQ(readAll(path), "first\r\nnew\f\r\n");

  // A port that never printed leaves no file behind, even after a job boundary.
  RawFilePort unused((folder_ / "unused.prn").string());
  unused.endJob();
  EXPECT_FALSE(fs::exists(folder_ / "unused.prn"));
}

TEST_F(RawFilePortTest, FailuresNameAFittingMessage) {
  struct Case {
    std::string path;
    const char* message;
  };
  const Case cases[] = {
      {"/nonexistent-folder/out.prn", "Path not found"},
      {"/dev/full", "Disk full"},
      {folder_.string(), "Path/File access error"},
  };
  for (const auto& c : cases) {
    RawFilePort port(c.path);
    EXPECT_EQ(failureOf([&] { port.write("x"); }), c.message) << c.path;
  }
}

TEST_F(RawFilePortTest, AReaderThatGoesAwayIsADeviceFaultNotAKillingSignal) {
  installSignalPolicy();  // as the program does at start-up
  const fs::path path = fifo("printer");
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  RawFilePort port(path.string());
  port.write("first");
  char got[8] = {};
  ASSERT_EQ(::read(reader, got, sizeof got), 5);
  EXPECT_EQ(std::string(got, 5), "first");
  ::close(reader);
  EXPECT_EQ(failureOf([&] { port.write("second"); }), "Device fault");
}

TEST_F(RawFilePortTest, TheFileSizeLimitIsDiskFullAndKeepsWhatFitted) {
  installSignalPolicy();
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const fs::path path = folder_ / "out.prn";
  RawFilePort port(path.string());
  const std::string message = failureOf([&] { port.write("0123456789abcdefOVER THE LIMIT"); });
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(message, "Disk full");
  EXPECT_EQ(readAll(path), "0123456789abcdef");
}

// The two ways a printer stalls: a FIFO nobody opens (the open waits), and a reader that
// takes nothing (the write waits once the pipe is full).
struct Stall {
  const char* name;
  bool readerOpen;
};
constexpr Stall kStalls[] = {{"no reader", false}, {"reader never reads", true}};
const std::string kMuchText(256 * 1024, 'x');

TEST_F(RawFilePortTest, AStalledPrinterIsADeviceTimeoutAfterItsTimeout) {
  for (const Stall& stall : kStalls) {
    const fs::path path = fifo(stall.name);
    const int reader = stall.readerOpen ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    int looks = 0;
    RawFilePort port(path.string(), {[&] { ++looks; }, 0.3});
    const auto start = Clock::now();
    EXPECT_EQ(failureOf([&] { port.write(kMuchText); }), "Device timeout") << stall.name;
    EXPECT_GE(secondsSince(start), 0.3) << stall.name;
    EXPECT_LT(secondsSince(start), 2.0) << stall.name;
    // The program kept looking at its keys and signals while it waited.
    EXPECT_GE(looks, 3) << stall.name;
    if (reader >= 0) ::close(reader);
  }
}

TEST_F(RawFilePortTest, AStopWhileWaitingEndsTheWaitAtOnce) {
  struct Stop {};
  for (const Stall& stall : kStalls) {
    const fs::path path = fifo(stall.name);
    const int reader = stall.readerOpen ? ::open(path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    int looks = 0;
    RawFilePort port(path.string(), {[&] {
                       if (++looks == 2) throw Stop{};
                     }});
    const auto start = Clock::now();
    EXPECT_THROW(port.write(kMuchText), Stop) << stall.name;
    EXPECT_LT(secondsSince(start), 1.0) << stall.name;
    if (reader >= 0) ::close(reader);
  }
}

TEST_F(RawFilePortTest, ASlowPrinterThatKeepsTakingBytesNeverTimesOut) {
  const fs::path path = fifo("slow");
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::size_t total = 160 * 1024;
  std::size_t received = 0;
  // Takes 16 KiB every 0.1 seconds: each gap is well inside the timeout, the whole far past it.
  std::thread slowReader([&] {
    std::string chunk(16 * 1024, '\0');
    while (received < total) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      pollfd in{reader, POLLIN, 0};
      ::poll(&in, 1, 1000);
      const ssize_t n = ::read(reader, chunk.data(), chunk.size());
      if (n <= 0) break;
      received += static_cast<std::size_t>(n);
    }
  });
  RawFilePort port(path.string(), {{}, 0.3});
  const auto start = Clock::now();
  EXPECT_EQ(failureOf([&] { port.write(std::string(total, 'y')); }), "");
  EXPECT_GT(secondsSince(start), 0.3);
  slowReader.join();
  EXPECT_EQ(received, total);
  ::close(reader);
}

}  // namespace
}  // namespace tabulon
