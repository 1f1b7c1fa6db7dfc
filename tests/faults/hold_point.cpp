// A hold point for fault tests, loaded into the real program with LD_PRELOAD: the program
// stops at one chosen step and waits there while the test does something to it (a signal,
// a scheduler that goes away), then goes on. So a test hits "in the middle of a write" or
// "between two sheets" every time rather than by luck.
//   TABULON_HOLD_DIR  a folder for the handshake; without it nothing is held
//   TABULON_HOLD_AT   where to hold:
//     temp-write:N    the Nth write to a hidden temporary file (".sheet-417.pdf.123-0.tmp"):
//                     only the first half of the bytes is written, then the program holds,
//                     so the file is half written; the rest follows when it goes on
//     stdout-flush:N  the Nth fflush(stdout), after the flush: batch mode has just said that
//                     sheet N was made and has not yet begun the next
//     rename:N        the Nth file that took a new name (rename or renameat2), right after:
//                     what a kill or power cut at that instant would leave is on disk
// Holding, the program writes DIR/held ("PATH BYTES" for a write: the file and the bytes the
// whole write was for) and waits until DIR/go exists, for at most 30 seconds.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

struct Plan {
  std::string dir;
  std::string step;
  int at = 0;
};

const Plan& plan() {
  static const Plan p = [] {
    Plan made;
    const char* dir = std::getenv("TABULON_HOLD_DIR");
    const char* at = std::getenv("TABULON_HOLD_AT");
    if (dir == nullptr || at == nullptr) return made;
    const std::string text = at;
    const auto colon = text.find(':');
    if (colon == std::string::npos) return made;
    made.dir = dir;
    made.step = text.substr(0, colon);
    made.at = std::atoi(text.c_str() + colon + 1);
    return made;
  }();
  return p;
}

// Counts the calls of one step; true for the one to hold at.
bool isHoldingCall(const char* step, int& seen) {
  const Plan& p = plan();
  if (p.dir.empty() || p.step != step) return false;
  return ++seen == p.at;
}

bool exists(const std::string& path) {
  return ::access(path.c_str(), F_OK) == 0;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

using Rename = int (*)(const char*, const char*);
Rename realRename() {
  static const Rename real = next<Rename>("rename");
  return real;
}

// Says where it holds (written whole, then renamed, so the test never reads half of it)
// and waits for the word to go on. A stop signal cuts a sleep short; the wait goes on.
void hold(const std::string& what) {
  const int saved = errno;
  const std::string held = plan().dir + "/held";
  if (std::FILE* out = std::fopen((held + ".part").c_str(), "w")) {
    std::fputs(what.c_str(), out);
    std::fclose(out);
    realRename()((held + ".part").c_str(), held.c_str());
  }
  const std::string go = plan().dir + "/go";
  for (int slice = 0; slice < 3000 && !exists(go); ++slice) {
    const timespec tenMs{0, 10'000'000};
    ::nanosleep(&tenMs, nullptr);
  }
  errno = saved;
}

std::string pathOf(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[4096];
  const ssize_t length = ::readlink(link, target, sizeof target - 1);
  return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

bool isHiddenTemporary(const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  return name.size() > 5 && name.front() == '.' && name.ends_with(".tmp");
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, std::size_t count) {
  using Write = ssize_t (*)(int, const void*, std::size_t);
  static const Write realWrite = next<Write>("write");
  static int tempWrites = 0;
  if (count < 2 || plan().dir.empty()) return realWrite(fd, bytes, count);
  const std::string path = pathOf(fd);
  if (!isHiddenTemporary(path) || !isHoldingCall("temp-write", tempWrites)) {
    return realWrite(fd, bytes, count);
  }
  const ssize_t written = realWrite(fd, bytes, count / 2);
  if (written < 0) return written;
  hold(path + " " + std::to_string(count) + "\n");
  return written;
}

extern "C" int fflush(std::FILE* stream) {
  using Flush = int (*)(std::FILE*);
  static const Flush realFlush = next<Flush>("fflush");
  static int stdoutFlushes = 0;
  const int result = realFlush(stream);
  if (stream == stdout && isHoldingCall("stdout-flush", stdoutFlushes)) hold("stdout\n");
  return result;
}

namespace {
int renames = 0;
}  // namespace

extern "C" int rename(const char* from, const char* to) {
  const int result = realRename()(from, to);
  if (result == 0 && isHoldingCall("rename", renames)) hold(std::string(to) + "\n");
  return result;
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned int flags) {
  using Renameat2 = int (*)(int, const char*, int, const char*, unsigned int);
  static const Renameat2 real = next<Renameat2>("renameat2");
  const int result = real(fromFolder, from, toFolder, to, flags);
  if (result == 0 && isHoldingCall("rename", renames)) hold(std::string(to) + "\n");
  return result;
}
