// tabulon-serve: the web server of `tabulon serve`, a program of its own so that only the
// server loads the HTTP library. The program starts it with the command line it was given,
// already checked, and its own path in place of argv[0] (main.cpp, startServer).
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "app/serve_printing.hpp"
#include "devices/errors.hpp"
#include "platform/disk_site_file.hpp"
#include "shell/one_line.hpp"
#include "shell/options.hpp"
#include "web/server.hpp"

namespace {

// Every sheet and preview heads with the school's line: without the site file the server
// would start well and make nothing, so it does not start. It never stands in the sample's
// school, which would put another school's name on a class's sheets.
bool siteFileReadable(tabulon::SiteFile& site) {
  try {
    tabulon::readSiteLine(site);
    return true;
  } catch (const tabulon::SiteFileMissing& missing) {
    std::fprintf(stderr, "%s\n",
                 tabulon::oneLine("tabulon serve: " + missing.explained() +
                                  "; put the school's CDE.DAT in one of those folders")
                     .c_str());
  } catch (const tabulon::FatalError& error) {
    std::fprintf(stderr, "%s\n",
                 tabulon::oneLine("tabulon serve: the site file cannot be read: " +
                                  std::string(error.what()) + " (" + error.where() + ")")
                     .c_str());
  }
  return false;
}

// The page in the desktop's browser: xdg-open started with the address as its one argument,
// no shell between. Where there is no desktop the address printed is the way in.
void openInBrowser(const std::string& address) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
    std::fprintf(stderr, "tabulon serve: no desktop here to open a browser on; open %s\n",
                 address.c_str());
    return;
  }
  std::string program = "xdg-open";
  std::string url = address;
  char* const arguments[] = {program.data(), url.data(), nullptr};
  pid_t child = 0;
  const int failed = posix_spawnp(&child, "xdg-open", nullptr, nullptr, arguments, environ);
  if (failed != 0) {
    std::fprintf(stderr, "tabulon serve: cannot open a browser (xdg-open: %s); open %s\n",
                 std::strerror(failed), address.c_str());
    return;
  }
  // xdg-open hands the address on and ends; it is reaped so that it leaves no zombie.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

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
  if (!siteFileReadable(site)) return 2;
  if (request.open) options.listening = openInBrowser;
  return serve(options, site);
}
