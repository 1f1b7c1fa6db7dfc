// tabulon-serve: the web server of `tabulon serve`, a program of its own so that only the
// server loads the HTTP library. The program starts it with the command line it was given,
// already checked, and its own path in place of argv[0] (main.cpp, startServer).
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "app/serve_printing.hpp"
#include "platform/disk_site_file.hpp"
#include "shell/options.hpp"
#include "web/server.hpp"

int main(int argc, char** argv) {
  using namespace tabulon;
  // The program that started this one may have left the stop signals ignored.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  // Each thread's own heap would let memory creep up with the threads that happen to make
  // sheets. One heap a core keeps it flat.
  mallopt(M_ARENA_MAX, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  // Every connection is a file descriptor; the usual soft limit of 1,024 is below the
  // connections the server holds and answers (it refuses the rest with a 503 of its own).
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 8192);
    setrlimit(RLIMIT_NOFILE, &files);
  }
  const ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fputs(parsed.output.c_str(), stdout);
    if (!parsed.error.empty()) std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return parsed.exitStatus;
  }
  if (!parsed.options->serve) {
    std::fprintf(stderr, "tabulon-serve: started by tabulon serve, not on its own\n");
    return 2;
  }
  const ServeRequest& request = *parsed.options->serve;
  const std::string program = argc > 0 ? argv[0] : "/proc/self/exe";
  ServeOptions options;
  options.listen = request.listen;
  options.allowedHosts = request.allowedHosts;
  options.publicUrl = request.publicUrl;
  if (request.printer) {
    options.printer = request.printer->text;
    options.print = printingTo(*request.printer, program);
  }
  DiskSiteFile site(siteFileFolders(program));
  return serve(options, site);
}
