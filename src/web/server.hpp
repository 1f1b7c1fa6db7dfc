#pragma once
// `tabulon serve`: the page and the sheet addresses over HTTP, for a teacher's own machine
// (loopback, the default) or a school's server (--listen and --allow-host).
//   GET /                 the page (its fields prefilled from the same parameters)
//   GET /sheet.pdf?...    the sheets as one PDF; without a seed, 303 to the address with one
//   GET /preview.svg?...&part=worksheet|key   the first page of the worksheet or key
//   GET /check?...        {"ok":true,"query":"..."} or {"ok":false,"field":..,"message":..}
//   POST /print           with a print destination only: the sheets to that queue
// Nothing is written to disk. Requests for another Host than the listening address or an
// allowed name are refused (421), so another web site cannot reach the server through a
// name of its own.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/site_file.hpp"
#include "shell/listen_address.hpp"
#include "shell/options.hpp"

namespace tabulon {

struct ServeOptions {
  ListenAddress listen;
  std::vector<std::string> allowedHosts;  // --allow-host, names a school's clients use
  // The print destination's name ("lp:QUEUE") and what sends a sheet there, returning the
  // words that say it went ("request id is class-12"); no print button without it.
  using Printing = std::function<std::string(const Options&)>;
  std::optional<std::string> printer;
  Printing print;
  int requestsAtOnce = 4;            // sheets made at once; more wait for a place
  int placeWaitMilliseconds = 2000;  // then get 503
  int connectionThreads = 32;        // the server's threads, idle keep-alive ones included
  int waitingConnections = 64;       // accepted, waiting for a thread; then the kernel's backlog
  int readTimeoutSeconds = 5;        // a client that sends slower is cut off
  // The site file is read afresh for each sheet, by several requests at once.
};

class WebServer {
 public:
  WebServer(ServeOptions options, SiteFile& site);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds the listening address (port 0: any free port); false when it cannot.
  bool bind();
  int port() const;
  // Answers requests until stop(); requests in flight are answered first.
  void run();
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The server until SIGINT or SIGTERM: prints "Tabulon is at http://127.0.0.1:8417/" and
// logs a line a request on stderr. Returns the exit status (0 after a stop signal, 1 when
// the address cannot be had).
int serve(const ServeOptions& options, SiteFile& site);

}  // namespace tabulon
