// What a teacher waits for: a whole batch process that makes a 99-problem sheet as a PDF
// (and a class set of 30), timed from start to end, with the child's peak memory.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program once in a fresh folder; false when it failed.
bool runBatchProcess(const std::vector<std::string>& args, const std::filesystem::path& folder) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void batchSheets(benchmark::State& state, const char* sheets) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("tabulon-bench-" + std::to_string(getpid()));
  const std::vector<std::string> args = {TABULON_PROGRAM, "sheet", "whole",   "multiply",
                                         "--digits",      "4,4",   "--count", "99",
                                         "--sheets",      sheets,  "--seed",  "1"};
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path folder = root / std::to_string(run++);
    std::filesystem::create_directories(folder);
    state.ResumeTiming();
    if (!runBatchProcess(args, folder)) state.SkipWithError("the program failed");
  }
  std::filesystem::remove_all(root);
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  state.counters["peak_kB"] = static_cast<double>(usage.ru_maxrss);
}

BENCHMARK_CAPTURE(batchSheets, one_sheet_pdf, "1")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(batchSheets, thirty_sheets_pdf, "30")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
