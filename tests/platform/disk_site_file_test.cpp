/*
 * Checks how DiskSiteFile chooses between a CDE.DAT in a here folder and one in a sample folder.
 * Each case builds one kind of entry in each place, reads through outcome and compares the text,
 * "(none)" or the error message. A child process checks that an unreadable file here is reported
 * as such rather than replaced by the sample, and a last test checks the folders siteFileFolders
 * gives for a program path.
 */
#include "platform/disk_site_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>

#include "devices/errors.hpp"
#include "scratch_folder.hpp"

namespace tabulon {
namespace {

namespace fs = std::filesystem;

// What stands at ./CDE.DAT or at the sample's place.
enum class Entry { None, File, EmptyFile, Folder, Fifo, Device, DanglingLink };
// Indexed by the Entry's value, so its order must match the enum's.
constexpr const char* kEntryNames[] = {"nothing", "a file",   "an empty file",  "a folder",
                                       "a FIFO",  "a device", "a dangling link"};

std::ostream& operator<<(std::ostream& out, Entry entry) {
  return out << kEntryNames[static_cast<int>(entry)];
}

void make(const fs::path& path, Entry entry, const std::string& text) {
  switch (entry) {
    case Entry::None:
      break;
    case Entry::File:
      std::ofstream(path, std::ios::binary) << text;
      break;
    case Entry::EmptyFile:
      std::ofstream(path, std::ios::binary).flush();
      break;
    case Entry::Folder:
      fs::create_directory(path);
      break;
    case Entry::Fifo:
      // ASSERT_EQ only returns from make when it fails; the case still goes on to read.
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      break;
    case Entry::Device:
      fs::create_symlink("/dev/zero", path);
      break;
    case Entry::DanglingLink:
      // Points at a sibling named gone that is never made, so the link exists but its target does
      // not.
      fs::create_symlink(path.parent_path() / "gone", path);
      break;
  }
}

class DiskSiteFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lets group and others pass through the root, so the reader running under another user id in
    // the permission test can reach the files.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directory(here());
    fs::create_directory(sample());
  }

  fs::path here() const { return root_ / "here"; }
  fs::path sample() const { return root_ / "sample"; }
  DiskSiteFile siteFile() const { return DiskSiteFile({here().string(), sample().string()}); }

  testing::ScratchFolder scratch_;
  // Initialized from scratch_, so it must stay declared after it.
  const fs::path root_ = scratch_.path();
};

// What reading gives: the text, "(none)", or the error report's message. Gives up after
// five seconds, so a read that would wait forever fails the test instead of hanging it.
std::string outcome(DiskSiteFile& file, const fs::path& unblock) {
  auto reading = std::async(std::launch::async, [&file]() -> std::string {
    try {
      const std::optional<std::string> bytes = file.read();
      return bytes ? *bytes : "(none)";
    } catch (const FatalError& e) {
      return std::string("error: ") + e.what();
    } catch (const std::exception& e) {
      return std::string("stray exception: ") + e.what();
    }
  });
  if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // Lets a reader stuck in opening a FIFO go on, so that the test can end.
    ::close(::open(unblock.c_str(), O_WRONLY | O_NONBLOCK));
    return "waited: " + reading.get();
  }
  return reading.get();
}

TEST_F(DiskSiteFileTest, TheSampleStandsInOnlyWhenThereIsNoSiteFileHere) {
  struct Case {
    Entry here;
    Entry sample;
    std::string expected;
  };
  // An empty file here still wins over the sample, a link to a missing target is File not found,
  // and a folder, FIFO or device here is an access error rather than a fall back to the sample.
  const Case cases[] = {
      {Entry::File, Entry::File, "HERE"},
      {Entry::EmptyFile, Entry::File, ""},
      {Entry::None, Entry::File, "SAMPLE"},
      {Entry::None, Entry::None, "(none)"},
      {Entry::None, Entry::Folder, "error: Path/File access error"},
      {Entry::Folder, Entry::File, "error: Path/File access error"},
      {Entry::Fifo, Entry::File, "error: Path/File access error"},
      {Entry::Device, Entry::File, "error: Path/File access error"},
      {Entry::DanglingLink, Entry::File, "error: File not found"},
  };
  for (const Case& c : cases) {
    // Both folders are emptied and remade each round, so no entry from an earlier case is left.
    fs::remove_all(here());
    fs::remove_all(sample());
    fs::create_directory(here());
    fs::create_directory(sample());
    make(here() / "CDE.DAT", c.here, "HERE");
    make(sample() / "CDE.DAT", c.sample, "SAMPLE");
    DiskSiteFile file = siteFile();
    EXPECT_EQ(outcome(file, here() / "CDE.DAT"), c.expected)
        << c.here << " here, " << c.sample << " as the sample";
  }
}

TEST_F(DiskSiteFileTest, AnUnreadableSiteFileIsPermissionDeniedNotTheSample) {
  std::ofstream(here() / "CDE.DAT") << "HERE";
  std::ofstream(sample() / "CDE.DAT") << "SAMPLE";
  fs::permissions(here() / "CDE.DAT", fs::perms::none);
  // The administrator reads any file, so the reading runs as an ordinary user.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(3);
        DiskSiteFile file = siteFile();
        try {
          // The exit code tells the parent what happened: 0 for the expected message, 2 for
          // another message, 1 when reading did not throw, 3 when the user id could not be
          // changed.
          file.read();
        } catch (const FatalError& e) {
          std::_Exit(std::string(e.what()) == "Permission denied" ? 0 : 2);
        }
        std::_Exit(1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(SiteFileFolders, TheCurrentFolderThenTheDataBesideTheProgram) {
  const std::vector<std::string> folders = siteFileFolders("/proc/self/exe");
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_EQ(folders[0], ".");
  // canonical resolves the /proc/self/exe link to the test program's real path, from which the
  // other two folders are expected.
  const fs::path program = fs::canonical("/proc/self/exe");
  EXPECT_EQ(folders[1], (program.parent_path() / "data").string());
  EXPECT_EQ(folders[2], (program.parent_path().parent_path() / "share" / "tabulon").string());
  // A program path that cannot be resolved leaves only the current folder.
  EXPECT_EQ(siteFileFolders("/no/such/program"), std::vector<std::string>{"."});
}

}  // namespace
}  // namespace tabulon
