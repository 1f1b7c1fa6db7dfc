// What a teacher waits for: a whole batch process that makes a 99-problem sheet as a PDF
// (and class sets of 30 to 1,000, one file per sheet or all in one file), timed from start
// to end, with the largest peak memory of one run.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program once in a fresh folder; false when it failed. peakKb grows to the run's
// peak memory.
bool runBatchProcess(const std::vector<std::string>& args, const std::filesystem::path& folder,
                     long& peakKb) {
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
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  peakKb = std::max(peakKb, usage.ru_maxrss);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void batchSheets(benchmark::State& state, const char* sheets, const char* printer,
                 const char* style = "printer") {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("tabulon-bench-" + std::to_string(getpid()));
  const std::vector<std::string> args = {
      TABULON_PROGRAM, "sheet", "whole",  "multiply", "--digits",  "4,4",   "--count", "99",
      "--sheets",      sheets,  "--seed", "1",        "--printer", printer, "--style", style};
  int run = 0;
  long peakKb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path folder = root / std::to_string(run++);
    std::filesystem::create_directories(folder);
    state.ResumeTiming();
    if (!runBatchProcess(args, folder, peakKb)) state.SkipWithError("the program failed");
  }
  std::filesystem::remove_all(root);
  state.counters["peak_kB"] = static_cast<double>(peakKb);
}

BENCHMARK_CAPTURE(batchSheets, one_sheet_pdf, "1", "pdf")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// The same sheet typeset as the classroom page.
BENCHMARK_CAPTURE(batchSheets, one_sheet_pdf_classroom, "1", "pdf", "classroom")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(batchSheets, thirty_sheets_pdf, "30", "pdf")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// A class set into a folder, one file a sheet, against the same set into one file.
BENCHMARK_CAPTURE(batchSheets, hundred_sheets_folder, "100", "pdf")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(batchSheets, hundred_sheets_one_file, "100", "pdf:class.pdf")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(batchSheets, thousand_sheets_folder, "1000", "pdf")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(batchSheets, thousand_sheets_one_file, "1000", "pdf:class.pdf")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
