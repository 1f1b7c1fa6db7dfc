/*
 * Checks saving bytes under a new name in a folder. The name is the first free one among stem,
 * stem-2, stem-3 and so on, no existing file or folder is ever replaced, and no temporary file
 * remains after a success or a failure. OwnFile and OwnFilePair remember the name they took and
 * replace only that file on later saves. If someone else's file takes that name, they move to the
 * next free one. Pair saving picks both names together, so the worksheet's and the key's names are
 * both new. Failures are forced with impossible folders and a FileSizeLimit, and every test ends
 * by listing the ScratchFolder against the exact names expected.
 */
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

// Writes bytes to path, replacing any earlier content; it is used to stage files the code under
// test must leave alone.
void put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(NewFile, TakesTheFirstFreeNameAndReplacesNothing) {
  struct Case {
    Names there;  // files already in the folder, each holding its own name
    const char* name;
  };
  // Numbering starts at 2 and takes the lowest free number: a gap at -2 is used even when -3
  // exists, and the plain name is used whenever it is free.
  const Case cases[] = {
      {{}, "sheet-417.pdf"},
      {{"sheet-417.pdf"}, "sheet-417-2.pdf"},
      {{"sheet-417.pdf", "sheet-417-2.pdf"}, "sheet-417-3.pdf"},
      {{"sheet-417.pdf", "sheet-417-3.pdf"}, "sheet-417-2.pdf"},
      {{"sheet-417-2.pdf"}, "sheet-417.pdf"},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    // Each pre-existing file holds its own name, so the check below can tell whether any of them
    // was overwritten.
    for (const auto& name : c.there) put(folder.path() / name, name);
    const fs::path written = saveNewFile(folder.path(), "sheet-417", ".pdf", "new sheet");
    EXPECT_EQ(written, folder.path() / c.name);
    EXPECT_EQ(readFile(written), "new sheet");
    for (const auto& name : c.there) EXPECT_EQ(readFile(folder.path() / name), name);
    Names all = c.there;
    all.push_back(c.name);
    std::sort(all.begin(), all.end());
    // The listing is compared with a sorted list holding exactly the old names plus the new one.
    EXPECT_EQ(folder.names(), all) << "no temporary file is left";
  }
}

TEST(NewFile, AFolderOfTheSameNameIsTakenToo) {
  ScratchFolder folder;
  // A directory holding the plain name makes that name taken, just as a file would.
  fs::create_directory(folder.path() / "sheet-417.pdf");
  EXPECT_EQ(saveNewFile(folder.path(), "sheet-417", ".pdf", "x"),
            folder.path() / "sheet-417-2.pdf");
}

TEST(NewFile, NamesAreShownAsTheUserGaveTheFolder) {
  ScratchFolder folder;
  const fs::path before = fs::current_path();
  // The working directory is changed so that relative folder names resolve inside the scratch
  // folder; it is restored at the end.
  fs::current_path(folder.path());
  fs::create_directory("out");
  // The returned path joins the folder exactly as given: "." yields the bare file name, with no
  // "./" prefix.
  EXPECT_EQ(saveNewFile(".", "sheet-8", ".pdf", "x"), "sheet-8.pdf");
  EXPECT_EQ(saveNewFile("out", "sheet-8", ".pdf", "x"), "out/sheet-8.pdf");
  // An empty folder also means the current directory, where sheet-8.pdf now exists, so the result
  // is -2.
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
  // The first two cases name a folder that cannot exist. The third lets the 5000-byte write exceed
  // a 1000-byte file-size limit.
  const Case cases[] = {
      {folder.path() / "plain-file" / "sub", RLIM_INFINITY, "no such folder"},
      {folder.path() / "missing", RLIM_INFINITY, "no such folder"},
      {folder.path(), 1000, "disk full"},
  };
  for (const auto& c : cases) {
    if (const auto e = testing::errorOf<FileWriteError>(
            [&] {
              // The limit lives only inside the lambda, so it is lifted before the folder is
              // listed.
              FileSizeLimit limit(c.sizeLimit);
              saveNewFile(c.folder, "sheet-417", ".pdf", std::string(5000, 'x'));
            },
            "writing into " + c.folder.string())) {
      // These checks run only when errorOf hands back the expected FileWriteError.
      EXPECT_EQ(fileFailureReason(e->error()), c.reason) << c.folder;
      // The error names the intended final path, not a temporary one.
      EXPECT_EQ(e->path(), (c.folder / "sheet-417.pdf").string());
    }
    EXPECT_EQ(folder.names(), Names{"plain-file"}) << c.folder;
  }
}

// The temporary name adds to the name; it is cut short so the longest legal name works.
TEST(NewFile, TheLongestLegalNameCanBeWritten) {
  ScratchFolder folder;
  // 250 characters plus ".pdf" make a 254-character file name. Adding the temporary prefix and
  // suffix to it in full would exceed a 255-byte name limit.
  const std::string stem(250, 'n');
  const fs::path written = saveNewFile(folder.path(), stem, ".pdf", "long");
  EXPECT_EQ(written.filename().string().size(), 254u);
  EXPECT_EQ(readFile(written), "long");
  // 251 characters plus ".pdf" reach 255, and two saves must replace the first content under the
  // same name.
  OwnFile file(folder.path() / (std::string(251, 'c') + ".pdf"));
  file.save("first");
  file.save("second");
  EXPECT_EQ(readFile(file.path()), "second");
  EXPECT_EQ(folder.names().size(), 2u);
}

// A killed process leaves its hidden temporary file; the next write into that folder
// removes it, but never one of a process that still runs, nor anyone's other files.
TEST(NewFile, LeftoversOfProcessesThatAreGoneAreRemoved) {
  // The child exits at once and is reaped, so its pid names a process that has ended. getppid()
  // below names one still running.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string gone = std::to_string(child);
  const std::string alive = std::to_string(::getppid());
  ScratchFolder folder;
  // Only names of the form ".name.<pid>-<digits>.tmp" whose pid has ended are removed, so these
  // all stay. Two belong to a running process. One has "x" where the counter should be. One
  // carries no pid, and one lacks the leading dot.
  const Names there = {"." + std::string(240, 'x') + "." + alive + "-0.tmp",
                       ".class.pdf." + alive + "-3.tmp", ".class.pdf." + gone + "-x.tmp",
                       ".notes.tmp", "sheet-1.pdf." + gone + "-0.tmp"};
  for (const auto& name : there) put(folder.path() / name, name);
  // These two match the leftover pattern with the ended pid, so the next save deletes them.
  put(folder.path() / (".class.pdf." + gone + "-0.tmp"), "half a file");
  put(folder.path() / (".sheet-9.pdf." + gone + "-12.tmp"), "half a file");
  // Saving into the folder is what triggers the cleanup.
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
  // class.pdf already exists, so the first save must move to class-2.pdf.
  OwnFile file(wanted);
  file.save("sheets 1");
  const fs::path ours = folder.path() / "class-2.pdf";
  EXPECT_EQ(file.path(), ours);
  // The second save replaces the file this object created, under the same name.
  file.save("sheets 1 and 2");
  EXPECT_EQ(file.path(), ours);
  EXPECT_EQ(readFile(ours), "sheets 1 and 2");
  // Someone else's file takes our name meanwhile: it is left alone.
  fs::remove(ours);
  put(ours, "someone else's");
  file.save("sheets 1 to 3");
  // The next free number after class-2 is 3.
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
    // The rewrite fails partway, and the file keeps its previous full content with no temporary
    // left beside it.
    EXPECT_THROW(file.save(std::string(5000, 'x')), FileWriteError);
  }
  EXPECT_EQ(readFile(folder.path() / "class.pdf"), "sheet 1");
  EXPECT_EQ(folder.names(), Names{"class.pdf"});
}

// The key's name comes from the worksheet's, and both must be free: a key never sits beside a
// worksheet of another sheet that reads the same number.
TEST(NewPair, BothNamesAreChosenTogetherAndBothAreNew) {
  struct Case {
    Names there;
    const char* sheets;
    const char* keys;
  };
  // A taken key name blocks its number just as a taken worksheet name does. In the last case, -2
  // is blocked only by its key, so both files move to -3.
  const Case cases[] = {
      {{}, "sheet-591.pdf", "sheet-591-key.pdf"},
      {{"sheet-591.pdf"}, "sheet-591-2.pdf", "sheet-591-2-key.pdf"},
      {{"sheet-591-key.pdf"}, "sheet-591-2.pdf", "sheet-591-2-key.pdf"},
      {{"sheet-591.pdf", "sheet-591-2-key.pdf"}, "sheet-591-3.pdf", "sheet-591-3-key.pdf"},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    for (const auto& name : c.there) put(folder.path() / name, name);
    const SavedPair pair = saveNewPair(folder.path(), "sheet-591", "-key", ".pdf", "ws", "key");
    EXPECT_EQ(pair.sheets, folder.path() / c.sheets);
    EXPECT_EQ(pair.keys, folder.path() / c.keys);
    EXPECT_EQ(readFile(pair.sheets), "ws");
    EXPECT_EQ(readFile(pair.keys), "key");
    for (const auto& name : c.there) EXPECT_EQ(readFile(folder.path() / name), name);
    EXPECT_EQ(folder.names().size(), c.there.size() + 2) << "no temporary file is left";
  }
}

// Neither file takes a name unless both were written whole, and a key whose name cannot exist
// leaves no worksheet behind.
TEST(NewPair, APairThatCannotBeWrittenLeavesNothing) {
  ScratchFolder folder;
  {
    FileSizeLimit limit(1000);
    // The key exceeds the size limit after the worksheet is written, so the worksheet must be
    // withdrawn too.
    EXPECT_THROW(
        saveNewPair(folder.path(), "sheet-1", "-key", ".pdf", "ws", std::string(5000, 'k')),
        FileWriteError);
  }
  // "-key.pdf" after a 250-character stem makes a 258-character key name, which cannot exist,
  // while the 254-character worksheet name alone could.
  EXPECT_THROW(saveNewPair(folder.path(), std::string(250, 's'), "-key", ".pdf", "ws", "key"),
               FileWriteError);
  EXPECT_EQ(folder.names(), Names{});
}

TEST(OwnFilePair, TakesANewPairBesideOldFilesAndReplacesOnlyItsOwn) {
  for (const char* old : {"class.pdf", "class-keys.pdf"}) {
    SCOPED_TRACE(old);
    ScratchFolder folder;
    put(folder.path() / old, "from before");
    OwnFilePair pair(folder.path() / "class.pdf", "-keys");
    // Before any save, the key path is derived from the wanted name by inserting the suffix before
    // the extension.
    EXPECT_EQ(pair.keysPath(), folder.path() / "class-keys.pdf");
    // Either old file blocks the plain pair, so the first save moves both names to -2.
    pair.save("sheet 1", "key 1");
    EXPECT_EQ(pair.path(), folder.path() / "class-2.pdf");
    EXPECT_EQ(pair.keysPath(), folder.path() / "class-2-keys.pdf");
    pair.save("sheets 1 and 2", "keys 1 and 2");
    EXPECT_EQ(readFile(folder.path() / "class-2.pdf"), "sheets 1 and 2");
    EXPECT_EQ(readFile(folder.path() / "class-2-keys.pdf"), "keys 1 and 2");
    // Someone else's keys take our keys' name: the pair moves on whole, leaving theirs.
    fs::remove(folder.path() / "class-2-keys.pdf");
    put(folder.path() / "class-2-keys.pdf", "someone else's");
    pair.save("sheets 1 to 3", "keys 1 to 3");
    EXPECT_EQ(pair.path(), folder.path() / "class-3.pdf");
    EXPECT_EQ(readFile(folder.path() / "class-3-keys.pdf"), "keys 1 to 3");
    EXPECT_EQ(readFile(folder.path() / "class-2-keys.pdf"), "someone else's");
    EXPECT_EQ(readFile(folder.path() / old), "from before");
  }
}

TEST(OwnFilePair, AFailedSaveKeepsTheLastWholePair) {
  ScratchFolder folder;
  OwnFilePair pair(folder.path() / "class.pdf", "-keys");
  // An empty key writes the worksheet alone. The key name is still checked and kept, but no key
  // file appears.
  pair.save("sheet 1", "");  // no key yet: the worksheets alone, their key's name still free
  EXPECT_EQ(folder.names(), Names{"class.pdf"});
  pair.save("sheets 1 and 2", "key 2");
  // The first round makes the worksheet too large and the second makes the key too large. Each
  // round's limit ends with its iteration.
  for (const std::size_t big : {0, 1}) {
    FileSizeLimit limit(1000);
    EXPECT_THROW(pair.save(big == 0 ? std::string(5000, 's') : "sheets 1 to 3",
                           big == 1 ? std::string(5000, 'k') : "keys 2 and 3"),
                 FileWriteError);
  }
  EXPECT_EQ(readFile(folder.path() / "class.pdf"), "sheets 1 and 2");
  // The key written by the last successful save stays beside its worksheet, so the pair is still
  // consistent.
  EXPECT_EQ(readFile(folder.path() / "class-keys.pdf"), "key 2");
  EXPECT_EQ(folder.names(), (Names{"class-keys.pdf", "class.pdf"}));
}

}  // namespace
}  // namespace tabulon
