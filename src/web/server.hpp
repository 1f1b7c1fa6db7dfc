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
//
// A school's network is shared with every pupil's laptop, so everything a client controls
// is bounded: the request head's size and the time it may take to arrive, the connections
// one address and all addresses may hold, the work one request may ask for, and each
// address's share of the sheet makers (its requests wait behind its own, never another's).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/site_file.hpp"
#include "shell/listen_address.hpp"
#include "shell/options.hpp"

namespace tabulon {

struct ServeOptions {
  ListenAddress listen;
  std::vector<std::string> allowedHosts;  // --allow-host, names a school's clients use
  // --public-url: the address teachers open when a reverse proxy stands in front
  // ("https://sheets.school.example/"); its host is allowed and its origin may print.
  std::optional<PublicUrl> publicUrl;
  // The print destination's name ("lp:QUEUE") and what sends a sheet there, returning the
  // words that say it went ("request id is class-12"); no print button without it.
  using Printing = std::function<std::string(const Options&)>;
  std::optional<std::string> printer;
  Printing print;
  int requestsAtOnce = 4;            // one-sheet requests made at once; sets, half as many
  int placeWaitMilliseconds = 2000;  // then get 503 (a set waits five times as long)
  int readTimeoutSeconds = 5;        // a request's head and body must arrive within this
  int connectionsPerAddress = 48;    // more from one address get 503
  int connectionsInAll = 512;        // more in all get 503
  int mostProblems = 5000;           // sheets x problems a request may ask for
  int ioThreads = 2;                 // the threads that read and write every connection
  // Told the page's address once the server listens (to open it in a browser).
  std::function<void(const std::string& address)> listening;
  // The site file is read afresh for each sheet, by several requests at once.
};

class WebServer {
 public:
  WebServer(ServeOptions options, SiteFile& site);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds the listening address (port 0: any free port); false when it cannot, and then
  // bindProblem() says why ("in use").
  bool bind();
  const std::string& bindProblem() const;
  int port() const;
  // Answers requests until stop() or, with stopOnSignals, SIGTERM, SIGINT or SIGHUP; answers
  // in flight finish or are cut off within a second. Returns the signal that stopped it, or 0.
  int run(bool stopOnSignals = false);
  void stop();

  // The server's state, shared with its connections inside server.cpp.
  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The server until SIGINT, SIGTERM or SIGHUP: prints "Tabulon is at http://127.0.0.1:8417/"
// and logs a line a request on stderr. Returns the exit status (128 and the signal's number
// after a stop signal, 1 when the address cannot be had).
int serve(const ServeOptions& options, SiteFile& site);

}  // namespace tabulon
