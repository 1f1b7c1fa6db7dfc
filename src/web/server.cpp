#include "web/server.hpp"

#include <httplib.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <list>
#include <mutex>
#include <random>
#include <thread>

#include "devices/errors.hpp"
#include "web/page.hpp"
#include "web/sheet_maker.hpp"
#include "web/sheet_request.hpp"
#include "web/web_assets.hpp"

namespace tabulon {
namespace {

// Connections wait for a thread in a queue of bounded length; when it is full the accepting
// thread waits too, and further clients wait in the kernel's backlog.
class BoundedPool : public httplib::TaskQueue {
 public:
  BoundedPool(int threads, int waiting) : capacity_(static_cast<std::size_t>(waiting)) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
  }
  void enqueue(std::function<void()> fn) override {
    std::unique_lock lock(mutex_);
    roomy_.wait(lock, [&] { return jobs_.size() < capacity_ || shutdown_; });
    jobs_.push_back(std::move(fn));
    ready_.notify_one();
  }
  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      shutdown_ = true;
    }
    ready_.notify_all();
    roomy_.notify_all();
    for (auto& thread : threads_) thread.join();
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return !jobs_.empty() || shutdown_; });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        roomy_.notify_one();
      }
      job();
    }
  }

  std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::condition_variable roomy_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  bool shutdown_ = false;
};

// The places among the sheets being made, handed out first come, first served, so that a
// request never waits behind ones that came after it; one that waits too long leaves.
class Places {
 public:
  explicit Places(int count) : free_(count) {}
  bool take(std::chrono::milliseconds within) {
    std::unique_lock lock(mutex_);
    const auto me = waiting_.insert(waiting_.end(), next_++);
    const bool got =
        changed_.wait_for(lock, within, [&] { return free_ > 0 && waiting_.front() == *me; });
    waiting_.erase(me);
    if (got) --free_;
    // The next in line may be able to go, or to see that it is now first.
    changed_.notify_all();
    return got;
  }
  void give() {
    {
      std::lock_guard lock(mutex_);
      ++free_;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::list<std::uint64_t> waiting_;
  std::uint64_t next_ = 0;
  int free_;
};

constexpr const char* kSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

thread_local std::chrono::steady_clock::time_point requestStart;

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The query's parameters in the page's order, unknown ones after them, so that an address
// made again from them reads the same way every time.
QueryParameters queryOf(const httplib::Params& params, std::string_view leaveOut = {}) {
  QueryParameters query;
  const auto& names = sheetParameterNames();
  for (const std::string& name : names) {
    const auto [from, to] = params.equal_range(name);
    for (auto it = from; it != to; ++it) query.emplace_back(it->first, it->second);
  }
  for (const auto& [name, value] : params) {
    if (name != leaveOut && std::find(names.begin(), names.end(), name) == names.end()) {
      query.emplace_back(name, value);
    }
  }
  return query;
}

std::string jsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20 || c == '<' || c == '>' || c == '&') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::uint64_t drawnSeed() {
  // Short enough to read out and type again.
  static std::mutex mutex;
  static std::mt19937_64 random{std::random_device{}()};
  std::lock_guard lock(mutex);
  return std::uniform_int_distribution<std::uint64_t>(1, 999'999'999)(random);
}

bool wantsPage(const httplib::Request& request) {
  return request.get_header_value("Accept").find("text/html") != std::string::npos;
}

}  // namespace

struct WebServer::Impl {
  ServeOptions options;
  SiteFile& site;
  httplib::Server server;
  Places places;
  std::vector<std::string> extraOptions;

  Impl(ServeOptions o, SiteFile& s)
      : options(std::move(o)), site(s), places(std::max(0, options.requestsAtOnce)) {
    for (const char* option : {"style", "large", "keys", "duplex"}) {
      const std::string flag = std::string("--") + option;
      const std::vector<std::string> probe =
          option == std::string("style")   ? std::vector<std::string>{flag + "=printer"}
          : option == std::string("keys")  ? std::vector<std::string>{flag + "=together"}
          : option == std::string("large") ? std::vector<std::string>{"--style=classroom", flag}
                                           : std::vector<std::string>{flag};
      if (batchLineTakes(probe)) extraOptions.push_back(option);
    }
  }

  bool hostAllowed(const httplib::Request& request) const {
    const std::string host = lowered(request.get_header_value("Host"));
    if (host.empty()) return false;
    // Appended, not "+" on a literal: GCC 12 at -O3 warns wrongly about the latter.
    std::string port = ":";
    port += std::to_string(options.listen.port);
    if (host == lowered(options.listen.text())) return true;
    const bool loopback = options.listen.host == "127.0.0.1" || options.listen.host == "::1";
    if (loopback && host == "localhost" + port) return true;
    for (const std::string& name : options.allowedHosts) {
      if (host == lowered(name) || host == lowered(name) + port) return true;
    }
    return false;
  }

  void refuse(httplib::Response& response, const WebRefusal& refusal,
              const httplib::Request& request, const QueryParameters& query) {
    response.status = refusal.status;
    if (wantsPage(request) && refusal.status == 400) {
      PageState state = pageStateFor(query);
      state.errorField = refusal.field;
      state.errorMessage = refusal.message;
      fillPage(state);
      response.set_content(renderPage(state), "text/html; charset=utf-8");
    } else {
      response.set_content(refusal.message + "\n", "text/plain; charset=utf-8");
    }
  }

  void fillPage(PageState& state) {
    state.canPrint = static_cast<bool>(options.print);
    state.extraOptions = extraOptions;
    try {
      state.siteText = siteTextOf(readSiteLine(site));
    } catch (const std::exception&) {
      // The page is made without the school's line; the sheet says what is wrong.
    }
  }

  // Runs a sheet's work once a place is free; false after answering 503 when none came free
  // in time.
  template <typename Work>
  bool worked(httplib::Response& response, Work&& work) {
    if (!places.take(std::chrono::milliseconds(options.placeWaitMilliseconds))) {
      response.status = 503;
      response.set_header("Retry-After", "1");
      response.set_content("Busy making other sheets; try again in a moment.\n",
                           "text/plain; charset=utf-8");
      return false;
    }
    struct Place {
      Places& places;
      ~Place() { places.give(); }
    } place{places};
    try {
      work();
    } catch (const std::bad_alloc&) {
      response.status = 503;
      response.set_content("The sheet could not be made: out of memory\n",
                           "text/plain; charset=utf-8");
    } catch (const FatalError& error) {
      response.status = 503;
      response.set_content(std::string("The sheet could not be made: ") + error.what() + "\n",
                           "text/plain; charset=utf-8");
    }
    return true;
  }

  void routes() {
    server.Get("/", [this](const httplib::Request& request, httplib::Response& response) {
      PageState state = pageStateFor(queryOf(request.params));
      fillPage(state);
      response.set_content(renderPage(state), "text/html; charset=utf-8");
    });
    // Browsers ask for an icon; there is none to give.
    server.Get("/favicon.ico",
               [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    server.Get("/style.css", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(kStyleCss), "text/css; charset=utf-8");
    });
    server.Get("/app.js", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(std::string(kAppJs), "text/javascript; charset=utf-8");
    });
    // The sheets' file, and with the keys apart the keys' file beside it.
    for (const bool keys : {false, true}) {
      const std::string path = keys ? "/keys.pdf" : "/sheet.pdf";
      server.Get(
          path, [this, keys, path](const httplib::Request& request, httplib::Response& response) {
            const QueryParameters query = queryOf(request.params);
            const SheetAsk ask = askForSheet(query);
            if (!ask.command) return refuse(response, ask.refusal, request, query);
            if (keys && ask.command->arrangement.keys != KeyOrder::Apart) {
              return refuse(
                  response,
                  {400, "the answer keys have a file of their own only with keys apart", "keys"},
                  request, query);
            }
            if (!ask.command->seedGiven) {
              response.status = 303;
              response.set_header("Location", path + "?" + queryWithSeed(query, drawnSeed()));
              return;
            }
            worked(response, [&] {
              const MadeSheet made = makeSheetPdf(*ask.command, site);
              response.set_header(
                  "Content-Disposition",
                  "attachment; filename=\"" + (keys ? made.keysFileName : made.fileName) + "\"");
              response.set_content(keys ? made.keys : made.pdf, "application/pdf");
            });
          });
    }
    server.Get("/preview.svg", [this](const httplib::Request& request,
                                      httplib::Response& response) {
      const std::string part = request.get_param_value("part");
      const QueryParameters query = queryOf(request.params, "part");
      if ((part != "worksheet" && part != "key") || request.get_param_value_count("part") != 1) {
        return refuse(response, {400, "part takes worksheet or key", "part"}, request, query);
      }
      const SheetAsk ask = askForSheet(query);
      if (!ask.command) return refuse(response, ask.refusal, request, query);
      if (!ask.command->seedGiven) {
        return refuse(response, {400, "a preview needs its seed", "seed"}, request, query);
      }
      worked(response, [&] {
        response.set_content(previewSvg(*ask.command, site,
                                        part == "key" ? PreviewPart::Key : PreviewPart::Worksheet),
                             "image/svg+xml");
      });
    });
    server.Get("/check", [this](const httplib::Request& request, httplib::Response& response) {
      const QueryParameters query = queryOf(request.params);
      const SheetAsk ask = askForSheet(query);
      if (!ask.command) {
        response.set_content("{\"ok\":false,\"field\":" + jsonString(ask.refusal.field) +
                                 ",\"message\":" + jsonString(ask.refusal.message) + "}",
                             "application/json");
        return;
      }
      const std::uint64_t seed = ask.command->seedGiven ? ask.command->batch->seed : drawnSeed();
      response.set_content("{\"ok\":true,\"query\":" + jsonString(queryWithSeed(query, seed)) + "}",
                           "application/json");
    });
    server.Post("/print", [this](const httplib::Request& request, httplib::Response& response) {
      const QueryParameters query = queryOf(request.params);
      // A form on another site could post here: only the page's own form may print.
      const std::string origin = lowered(request.get_header_value("Origin"));
      if (!options.print || origin.empty() ||
          origin != "http://" + lowered(request.get_header_value("Host"))) {
        response.status = 403;
        response.set_content("Printing is only for this server's own page.\n", "text/plain");
        return;
      }
      SheetAsk ask = askForSheet(query);
      if (!ask.command) return refuse(response, ask.refusal, request, query);
      if (!ask.command->seedGiven) {
        ask.command->batch->seed = drawnSeed();
        ask.command->seedGiven = true;
      }
      worked(response, [&] {
        const std::string said = options.print(*ask.command);
        response.set_content("Sent to " + *options.printer + ": " + said + "\n",
                             "text/plain; charset=utf-8");
      });
    });
  }

  void guard() {
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
          requestStart = std::chrono::steady_clock::now();
          if (!hostAllowed(request)) {
            response.status = 421;
            response.set_content("This server answers only to its own address.\n", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
          }
          return httplib::Server::HandlerResponse::Unhandled;
        });
    server.set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
      response.set_header("Content-Security-Policy", kSecurityPolicy);
      response.set_header("X-Content-Type-Options", "nosniff");
      response.set_header("X-Frame-Options", "DENY");
      response.set_header("Referrer-Policy", "no-referrer");
      response.set_header("Cache-Control", "no-store");
    });
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
      // A request refused before routing (a request line too long) has no start time.
      const bool timed = requestStart != std::chrono::steady_clock::time_point{};
      const double elapsed = timed ? std::chrono::duration<double, std::milli>(
                                         std::chrono::steady_clock::now() - requestStart)
                                         .count()
                                   : 0.0;
      requestStart = {};
      // Only the names of the query's parameters: what a user typed stays out of the log.
      std::string names;
      std::string last;
      for (const auto& [name, value] : request.params) {
        if (name == last) continue;
        last = name;
        bool known = false;
        for (const std::string& n : sheetParameterNames()) known = known || n == name;
        names += (names.empty() ? "?" : "&") + (known || name == "part" ? name : std::string("…"));
      }
      const std::time_t now = std::time(nullptr);
      std::tm utc{};
      gmtime_r(&now, &utc);
      char when[32];
      std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
      std::fprintf(stderr, "%s %s %s%s %d %.1f ms\n", when,
                   request.method.empty() ? "-" : request.method.c_str(),
                   request.path.empty() ? "-" : request.path.c_str(), names.c_str(),
                   response.status, elapsed);
    });
  }
};

WebServer::WebServer(ServeOptions options, SiteFile& site)
    : impl_(std::make_unique<Impl>(std::move(options), site)) {
  Impl& i = *impl_;
  const int threads = i.options.connectionThreads;
  const int waiting = i.options.waitingConnections;
  i.server.new_task_queue = [threads, waiting] { return new BoundedPool(threads, waiting); };
  i.server.set_read_timeout(i.options.readTimeoutSeconds, 0);
  i.server.set_write_timeout(i.options.readTimeoutSeconds, 0);
  // An idle kept-alive connection holds a thread: let it go within a second, so that a
  // stop is never kept waiting longer.
  i.server.set_keep_alive_timeout(1);
  i.server.set_payload_max_length(8192);
  // The headers and the sheet go out in two writes; without this the second waits for the
  // client's delayed acknowledgement, some 40 ms a sheet.
  i.server.set_tcp_nodelay(true);
  i.guard();
  i.routes();
}

WebServer::~WebServer() = default;

bool WebServer::bind() {
  Impl& i = *impl_;
  if (i.options.listen.port == 0) {
    const int port = i.server.bind_to_any_port(i.options.listen.host);
    if (port <= 0) return false;
    i.options.listen.port = port;
    return true;
  }
  return i.server.bind_to_port(i.options.listen.host, i.options.listen.port);
}

int WebServer::port() const {
  return impl_->options.listen.port;
}

void WebServer::run() {
  impl_->server.listen_after_bind();
}

void WebServer::stop() {
  impl_->server.stop();
}

int serve(const ServeOptions& options, SiteFile& site) {
  // The stop signals are taken by one waiting thread, never by a worker mid-sheet.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  WebServer server(options, site);
  if (!server.bind()) {
    std::fprintf(stderr, "tabulon serve: cannot listen on %s\n", options.listen.text().c_str());
    return 1;
  }
  ListenAddress shown = options.listen;
  shown.port = server.port();
  std::printf("Tabulon is at http://%s/\n", shown.text().c_str());
  std::fflush(stdout);
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    server.stop();
  });
  server.run();
  // The server ended by itself (not by a signal): wake the waiter so it can be joined.
  pthread_kill(waiter.native_handle(), SIGUSR1);
  waiter.join();
  return 0;
}

}  // namespace tabulon
