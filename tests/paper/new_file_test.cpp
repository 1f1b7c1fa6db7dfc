#include "paper/new_file.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "error_of.hpp"
#include "pdf_tools.hpp"

namespace tabulon {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::readFile;
using testing::ScratchFolder;
using Names = std::vector<std::string>;

void put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(NewFile, TakesTheFirstFreeNameAndReplacesNothing) {
  struct Case {
    Names there;  // files already in the folder, each holding its own name
    const char* name;
  };
  const Case cases[] = {
      {{}, "sheet-417.pdf"},
      {{"sheet-417.pdf"}, "sheet-417-2.pdf"},
      {{"sheet-417.pdf", "sheet-417-2.pdf"}, "sheet-417-3.pdf"},
      {{"sheet-417.pdf", "sheet-417-3.pdf"}, "sheet-417-2.pdf"},
      {{"sheet-417-2.pdf"}, "sheet-417.pdf"},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    for (const auto& name : c.there) put(folder.path() / name, name);
    const fs::path written = saveNewFile(folder.path(), "sheet-417", ".pdf", "new sheet");
    EXPECT_EQ(written, folder.path() / c.name);
    EXPECT_EQ(readFile(written), "new sheet");
    for (const auto& name : c.there) EXPECT_EQ(readFile(folder.path() / name), name);
    Names all = c.there;
    all.push_back(c.name);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(folder.names(), all) << "no temporary file is left";
  }
}

TEST(NewFile, AFolderOfTheSameNameIsTakenToo) {
  ScratchFolder folder;
  fs::create_directory(folder.path() / "sheet-417.pdf");
  EXPECT_EQ(saveNewFile(folder.path(), "sheet-417", ".pdf", "x"),
            folder.path() / "sheet-417-2.pdf");
}

TEST(NewFile, NamesAreShownAsTheUserGaveTheFolder) {
  ScratchFolder folder;
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());
  fs::create_directory("out");
  EXPECT_EQ(saveNewFile(".", "sheet-8", ".pdf", "x"), "sheet-8.pdf");
  EXPECT_EQ(saveNewFile("out", "sheet-8", ".pdf", "x"), "out/sheet-8.pdf");
  EXPECT_EQ(saveNewFile("", "sheet-8", ".pdf", "x"), "sheet-8-2.pdf");
  fs::current_path(before);
}

TEST(NewFile, AFailedWriteLeavesNothingBehind) {
  ScratchFolder folder;
  put(folder.path() / "plain-file", "");
  struct Case {
    fs::path folder;
    rlim_t sizeLimit;
    const char* reason;
  };
  const Case cases[] = {
      {folder.path() / "plain-file" / "sub", RLIM_INFINITY, "no such folder"},
      {folder.path() / "missing", RLIM_INFINITY, "no such folder"},
      {folder.path(), 1000, "disk full"},
  };
  for (const auto& c : cases) {
    if (const auto e = testing::errorOf<FileWriteError>(
            [&] {
              FileSizeLimit limit(c.sizeLimit);
              saveNewFile(c.folder, "sheet-417", ".pdf", std::string(5000, 'x'));
            },
            "writing into " + c.folder.string())) {
      EXPECT_EQ(fileFailureReason(e->error()), c.reason) << c.folder;
      EXPECT_EQ(e->path(), (c.folder / "sheet-417.pdf").string());
    }
    EXPECT_EQ(folder.names(), Names{"plain-file"}) << c.folder;
  }
}

// The temporary name adds to the name; it is cut short so the longest legal name works.
TEST(NewFile, TheLongestLegalNameCanBeWritten) {
  ScratchFolder folder;
  const std::string stem(250, 'n');
  const fs::path written = saveNewFile(folder.path(), stem, ".pdf", "long");
  EXPECT_EQ(written.filename().string().size(), 254u);
  EXPECT_EQ(readFile(written), "long");
  OwnFile file(folder.path() / (std::string(251, 'c') + ".pdf"));
  file.save("first");
  file.save("second");
  EXPECT_EQ(readFile(file.path()), "second");
  EXPECT_EQ(folder.names().size(), 2u);
}

// A killed process leaves its hidden temporary file; the next write into that folder
// removes it, but never one of a process that still runs, nor anyone's other files.
TEST(NewFile, LeftoversOfProcessesThatAreGoneAreRemoved) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string gone = std::to_string(child);
  const std::string alive = std::to_string(::getppid());
  ScratchFolder folder;
  const Names there = {"." + std::string(240, 'x') + "." + alive + "-0.tmp",
                       ".class.pdf." + alive + "-3.tmp", ".class.pdf." + gone + "-x.tmp",
                       ".notes.tmp", "sheet-1.pdf." + gone + "-0.tmp"};
  for (const auto& name : there) put(folder.path() / name, name);
  put(folder.path() / (".class.pdf." + gone + "-0.tmp"), "half a file");
  put(folder.path() / (".sheet-9.pdf." + gone + "-12.tmp"), "half a file");
  saveNewFile(folder.path(), "sheet-1", ".pdf", "new");
  Names expected = there;
  expected.push_back("sheet-1.pdf");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.names(), expected);
}

TEST(OwnFile, ReplacesOnlyItsOwnFile) {
  ScratchFolder folder;
  const fs::path wanted = folder.path() / "class.pdf";
  put(wanted, "a file from before");
  OwnFile file(wanted);
  file.save("sheets 1");
  const fs::path ours = folder.path() / "class-2.pdf";
  EXPECT_EQ(file.path(), ours);
  file.save("sheets 1 and 2");
  EXPECT_EQ(file.path(), ours);
  EXPECT_EQ(readFile(ours), "sheets 1 and 2");
  // Someone else's file takes our name meanwhile: it is left alone.
  fs::remove(ours);
  put(ours, "someone else's");
  file.save("sheets 1 to 3");
  EXPECT_EQ(file.path(), folder.path() / "class-3.pdf");
  EXPECT_EQ(readFile(file.path()), "sheets 1 to 3");
  EXPECT_EQ(readFile(ours), "someone else's");
  EXPECT_EQ(readFile(wanted), "a file from before");
  EXPECT_EQ(folder.names(), (Names{"class-2.pdf", "class-3.pdf", "class.pdf"}));
}

TEST(OwnFile, AFailedRewriteKeepsTheLastWholeVersion) {
  ScratchFolder folder;
  OwnFile file(folder.path() / "class.pdf");
  file.save("sheet 1");
  {
    FileSizeLimit limit(1000);
    EXPECT_THROW(file.save(std::string(5000, 'x')), FileWriteError);
  }
  EXPECT_EQ(readFile(folder.path() / "class.pdf"), "sheet 1");
  EXPECT_EQ(folder.names(), Names{"class.pdf"});
}

}  // namespace
}  // namespace tabulon
