// A class set of 1,000 sheets of 99 problems in one file against the same set into a folder,
// in every style and key order: the whole process's time and its peak memory, which for the
// one file must not grow with the set (each sheet's pages join the file as they are made).
// Each run takes seconds, so each is run once.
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

// Runs the program in a fresh folder; its peak memory in kB, or -1 when it failed.
long peakOfRun(const std::vector<std::string>& args, const std::filesystem::path& folder) {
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
  if (error != 0) return -1;
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

// style: "printer", "classroom" or "large"; printer: "pdf" (the folder) or "pdf:class.pdf".
void thousandSheets(benchmark::State& state, const char* style, const char* keys,
                    const char* printer) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("tabulon-bench-" + std::to_string(getpid()));
  std::vector<std::string> args = {
      TABULON_PROGRAM, "sheet",    "whole",
      "multiply",      "--digits", "4,4",
      "--count",       "99",       "--sheets",
      "1000",          "--seed",   "1",
      "--keys",        keys,       "--printer",
      printer,         "--style",  std::string(style) == "printer" ? "printer" : "classroom"};
  if (std::string(style) == "large") args.emplace_back("--large");
  long peakKb = 0;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path folder = root / std::to_string(run++);
    std::filesystem::create_directories(folder);
    state.ResumeTiming();
    const long peak = peakOfRun(args, folder);
    if (peak < 0) state.SkipWithError("the program failed");
    peakKb = std::max(peakKb, peak);
  }
  std::filesystem::remove_all(root);
  state.counters["peak_kB"] = static_cast<double>(peakKb);
}

#define THOUSAND_SHEETS(name, style, keys, printer)             \
  BENCHMARK_CAPTURE(thousandSheets, name, style, keys, printer) \
      ->UseRealTime()                                           \
      ->Iterations(1)                                           \
      ->Unit(benchmark::kSecond)

THOUSAND_SHEETS(printer_folder, "printer", "last", "pdf");
THOUSAND_SHEETS(printer_one_file_keys_last, "printer", "last", "pdf:class.pdf");
THOUSAND_SHEETS(printer_one_file_keys_together, "printer", "together", "pdf:class.pdf");
THOUSAND_SHEETS(printer_one_file_keys_apart, "printer", "apart", "pdf:class.pdf");
THOUSAND_SHEETS(classroom_folder, "classroom", "last", "pdf");
THOUSAND_SHEETS(classroom_one_file_keys_last, "classroom", "last", "pdf:class.pdf");
THOUSAND_SHEETS(classroom_one_file_keys_together, "classroom", "together", "pdf:class.pdf");
THOUSAND_SHEETS(classroom_one_file_keys_apart, "classroom", "apart", "pdf:class.pdf");
THOUSAND_SHEETS(large_folder, "large", "last", "pdf");
THOUSAND_SHEETS(large_one_file_keys_last, "large", "last", "pdf:class.pdf");
THOUSAND_SHEETS(large_one_file_keys_together, "large", "together", "pdf:class.pdf");
THOUSAND_SHEETS(large_one_file_keys_apart, "large", "apart", "pdf:class.pdf");

}  // namespace
