// tabulon: arithmetic practice worksheets for the classroom, in a terminal.
#include <clocale>
#include <cstdio>
#include <exception>

#include "devices/errors.hpp"
#include "platform/disk_site_file.hpp"
#include "platform/raw_file_port.hpp"
#include "platform/terminal_host.hpp"
#include "shell/options.hpp"
#include "shell/program.hpp"

int main(int argc, char** argv) {
  using namespace tabulon;
  const ParsedCommandLine parsed = parseCommandLine(argc, argv);
  if (!parsed.options) {
    std::fputs(parsed.output.c_str(), stdout);
    if (!parsed.error.empty()) std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return parsed.exitStatus;
  }

  // Only the character set comes from the environment, for the terminal; numbers on
  // screen and paper are the same in every locale.
  std::setlocale(LC_CTYPE, "");
  installStopSignals();
  DiskSiteFile siteFile(siteFileFolders("/proc/self/exe"));
  Generator random(parsed.options->seed);
  try {
    TerminalHost host;
    RawFilePort printerPort(parsed.options->printerPath,
                            PortWaiting{[&host] { host.checkWhileWaiting(); }});
    Session session(host, printerPort, random, siteFile);
    try {
      const RunResult result = runProgram(session);
      host.finish(session.console);
      return result.exitStatus;
    } catch (const HostStopped& stopped) {
      return 128 + stopped.signal;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tabulon: %s\n", e.what());
    return 1;
  }
}
