#include "platform/raw_file_port.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "devices/errors.hpp"
#include "error_of.hpp"
#include "platform/stop_signals.hpp"
#include "scratch_folder.hpp"

namespace tabulon {
namespace {

namespace fs = std::filesystem;
using testing::failureOf;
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
    // As the program does first thing: a full file or a gone reader fails a write instead
    // of ending the process.
    installSignalPolicy();
  }

  fs::path fifo(const char* name) {
    const fs::path path = folder_ / name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }

  testing::ScratchFolder scratch_;
  const fs::path folder_ = scratch_.path();
};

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
  fs::create_symlink("loop-b", folder_ / "loop-a");
  fs::create_symlink("loop-a", folder_ / "loop-b");
  const Case cases[] = {
      {"/nonexistent-folder/out.prn", "Path not found"},
      {"/dev/full", "Disk full"},
      {folder_.string(), "Path/File access error"},
      {(folder_ / "loop-a").string(), "Symbolic link loop"},
  };
  for (const auto& c : cases) {
    RawFilePort port(c.path);
    EXPECT_EQ(failureOf([&] { port.write("x"); }), c.message) << c.path;
  }
}

TEST_F(RawFilePortTest, AReaderThatGoesAwayIsADeviceFaultNotAKillingSignal) {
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

// A sheet the printer fails on, at its first byte or in its middle, is handed whole to the
// keeper; what reached the file before the failure stays there.
TEST_F(RawFilePortTest, ASheetThePrinterFailsOnIsKeptWhole) {
  struct Case {
    std::string path;
    rlim_t fileSizeLimit;
    const char* message;
    const char* inFile;
  };
  const Case cases[] = {
      {"/dev/full", RLIM_INFINITY, "Disk full; sheet 417 kept as kept.pdf", ""},
      {(folder_ / "out.prn").string(), 12, "Disk full; sheet 417 kept as kept.pdf",
       "FIRST PART\r\n"},
      {(folder_ / "gone" / "out.prn").string(), RLIM_INFINITY,
       "Path not found; sheet 417 kept as kept.pdf", ""},
  };
  const std::string pieces[] = {"FIRST PART\r\n", "SECOND PART\r\n", "\f\r\n"};
  for (const auto& c : cases) {
    std::string keptBytes;
    PrintJobInfo keptInfo;
    RawFilePort port(c.path, {}, [&](std::string_view bytes, const PrintJobInfo& info) {
      keptBytes = bytes;
      keptInfo = info;
      return std::string("kept.pdf");
    });
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = c.fileSizeLimit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    port.beginJob({"MATH WORKSHEET", " 417", "2 and 1 digits", nullptr});
    // The failure waits for the end of the sheet, so that the whole sheet is kept.
    for (const auto& piece : pieces) port.write(piece);
    const std::string message = failureOf([&] { port.endJob(); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(message, c.message) << c.path;
    EXPECT_EQ(keptBytes, "FIRST PART\r\nSECOND PART\r\n\f\r\n") << c.path;
    EXPECT_EQ(keptInfo.sheetNumber, " 417");
    if (c.path.starts_with(folder_.string()) && fs::exists(c.path)) {
      EXPECT_EQ(readAll(c.path), c.inFile);
    }
  }
  // A sheet that could not be kept either says so.
  RawFilePort port("/dev/full", {}, [](std::string_view, const PrintJobInfo&) -> std::string {
    throw std::runtime_error("no folder would take it");
  });
  port.beginJob({"MATH WORKSHEET", "9", "", nullptr});
  port.write("x");
  EXPECT_EQ(failureOf([&] { port.endJob(); }),
            "Disk full; sheet 9 not kept: no folder would take it");
}

// A reader that goes away while the sheet's bytes still wait in the pipe is a failure at once,
// for the terminal to stop waiting on; and a stop while the printer keeps the port waiting
// keeps the whole sheet, then stops.
TEST_F(RawFilePortTest, AReaderGoneIsSeenAtOnceAndAStoppedSheetIsKeptWhole) {
  std::string keptBytes;
  const auto keeper = [&](std::string_view bytes, const PrintJobInfo&) {
    keptBytes = bytes;
    return std::string("kept.pdf");
  };
  const fs::path gone = fifo("gone");
  int reader = ::open(gone.c_str(), O_RDONLY | O_NONBLOCK);
  RawFilePort port(gone.string(), {}, keeper);
  port.beginJob({"MATH WORKSHEET", " 417", "", nullptr});
  port.write("WORKSHEET\r\n");
  EXPECT_FALSE(port.failed());
  ::close(reader);
  EXPECT_TRUE(port.failed());
  port.write("KEY\r\n");
  EXPECT_EQ(failureOf([&] { port.endJob(); }), "Device fault; sheet 417 kept as kept.pdf");
  EXPECT_EQ(keptBytes, "WORKSHEET\r\nKEY\r\n");

  const fs::path stalled = fifo("stalled");
  reader = ::open(stalled.c_str(), O_RDONLY | O_NONBLOCK);
  int looks = 0;
  RawFilePort stopping(stalled.string(), {[&] {
                         if (++looks == 2) throw HostStopped{SIGINT};
                       }},
                       keeper);
  stopping.beginJob({"MATH WORKSHEET", " 418", "", nullptr});
  const std::string much(256 * 1024, 'x');  // more than the pipe holds
  stopping.write(much);
  EXPECT_TRUE(stopping.failed());
  stopping.write("KEY\r\n");
  if (const auto stopped =
          testing::errorOf<HostStopped>([&] { stopping.endJob(); }, "the stop ends the run")) {
    EXPECT_EQ(stopped->signal, SIGINT);
  }
  EXPECT_EQ(keptBytes, much + "KEY\r\n");
  ASSERT_TRUE(stopping.keptOnStop());
  EXPECT_EQ(*stopping.keptOnStop(), std::make_pair(std::string("418"), std::string("kept.pdf")));
  ::close(reader);
}

// Standard output is written as the descriptor it is, here a socket, which cannot be
// opened again by name.
TEST_F(RawFilePortTest, StandardOutputIsTheDescriptorItself) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  // More than a socket takes at once, read as it comes.
  const std::string sent(300 * 1000, 'y');
  std::string got;
  std::thread reader([&got, fd = pair[1]] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
      got.append(buffer, static_cast<std::size_t>(n));
    }
  });
  std::fflush(stdout);
  const int savedStdout = ::dup(STDOUT_FILENO);
  ASSERT_EQ(::dup2(pair[0], STDOUT_FILENO), STDOUT_FILENO);
  std::string message;
  {
    RawFilePort port("-");
    message = failureOf([&] {
      port.beginJob({"MATH WORKSHEET", "1", "", nullptr});
      port.write(sent);
      port.endJob();
    });
    ::dup2(savedStdout, STDOUT_FILENO);
  }
  ::close(savedStdout);
  ::close(pair[0]);
  reader.join();
  ::close(pair[1]);
  EXPECT_EQ(message, "");
  EXPECT_EQ(got.size(), sent.size());
  EXPECT_TRUE(got == sent);
  // Standard output is still open: the port never closes it.
  EXPECT_NE(::fcntl(STDOUT_FILENO, F_GETFD), -1);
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
