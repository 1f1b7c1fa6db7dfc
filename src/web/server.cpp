#include "web/server.hpp"

#include <malloc.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <variant>

#include "devices/cp437.hpp"
#include "devices/errors.hpp"
#include "web/page.hpp"
#include "web/sheet_maker.hpp"
#include "web/sheet_request.hpp"
#include "web/web_assets.hpp"

namespace tabulon {
namespace {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// A request's line and headers together; the line alone may take most of it (the page's
// longest address is well under 1 KB), a form's body far less.
constexpr std::size_t kHeadLimit = 16 * 1024;
constexpr std::size_t kLineLimit = 8 * 1024;
constexpr std::size_t kBodyLimit = 8 * 1024;
// How long an answer may take to reach a slow client, and how long a stop waits for it.
constexpr auto kWriteDeadline = std::chrono::seconds(30);
constexpr auto kStopDeadline = std::chrono::milliseconds(900);
// How long a connection being let go may still send before it is closed.
constexpr auto kLingerDeadline = std::chrono::seconds(1);

constexpr const char* kSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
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

// Every byte a log reader's terminal could take for something else (a line end, a colour,
// a character of another encoding) as \xHH, so that one request is one plain line.
std::string loggable(std::string_view text) {
  if (text.empty()) return "-";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7f && c != '\\') {
      out += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    }
  }
  return out;
}

std::uint64_t drawnSeed() {
  // Short enough to read out and type again.
  static std::mutex mutex;
  static std::mt19937_64 random{std::random_device{}()};
  std::lock_guard lock(mutex);
  return std::uniform_int_distribution<std::uint64_t>(1, 999'999'999)(random);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A name or value of a query, its escapes undone; nothing when an escape is broken or the
// text holds a byte no one types into a form (a control character, NUL).
std::optional<std::string> decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      c = ' ';
    } else if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      c = static_cast<char>(high * 16 + low);
      i += 2;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return std::nullopt;
    out += c;
  }
  return out;
}

// The parameters of a query or form, every one kept (a repeat is refused later as any
// repeat is), or a refusal for one that cannot be read whole.
std::variant<QueryParameters, WebRefusal> parametersOf(std::string_view text) {
  QueryParameters parameters;
  while (!text.empty()) {
    const std::size_t amp = text.find('&');
    const std::string_view item = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
    if (item.empty()) continue;
    const std::size_t equals = item.find('=');
    const std::optional<std::string> name = decoded(item.substr(0, equals));
    if (!name) return WebRefusal{400, "a parameter's name cannot be read", ""};
    const std::string_view raw =
        equals == std::string_view::npos ? std::string_view{} : item.substr(equals + 1);
    const std::optional<std::string> value = decoded(raw);
    if (!value || raw.find('=') != std::string_view::npos) {
      return WebRefusal{400, *name + " has a value that cannot be read whole", *name};
    }
    parameters.emplace_back(*name, *value);
  }
  return parameters;
}

// The parameters in the page's order, unknown ones after them, so that an address made
// again from them reads the same way every time.
QueryParameters inPageOrder(const QueryParameters& given, std::string_view leaveOut = {}) {
  QueryParameters query;
  const auto& names = sheetParameterNames();
  for (const std::string& name : names) {
    for (const auto& parameter : given) {
      if (parameter.first == name) query.push_back(parameter);
    }
  }
  for (const auto& parameter : given) {
    if (parameter.first != leaveOut &&
        std::find(names.begin(), names.end(), parameter.first) == names.end()) {
      query.push_back(parameter);
    }
  }
  return query;
}

// What a request is answered with.
struct Reply {
  unsigned status = 200;
  std::string type = "text/plain; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool close = false;  // the connection ends after it
};

Reply text(unsigned status, std::string body) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

Reply busy(std::string message) {
  Reply reply = text(503, std::move(message));
  reply.headers.emplace_back("Retry-After", "1");
  return reply;
}

// Asks whether the request is still wanted; making stops when not.
using StillWanted = std::function<bool()>;

// The slow part of an answer, made by a sheet maker's thread.
struct Work {
  enum class Line { OneSheet, Set, Printing };
  // One sheet or a preview, a set of sheets, or a print: each has its own makers, so that a
  // set never holds up a one-sheet request, and a print never holds up either.
  Line line = Line::OneSheet;
  std::function<Reply(const StillWanted&)> make;
};

// The sheet makers: a few threads taking requests from a queue for each client address in
// turn, so that a client's requests wait behind its own and never starve another's.
class FairQueue {
 public:
  using Job = std::function<void()>;

  explicit FairQueue(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
  }
  ~FairQueue() {
    drop();
    for (std::thread& thread : threads_) thread.join();
  }
  FairQueue(const FairQueue&) = delete;
  FairQueue& operator=(const FairQueue&) = delete;

  void add(const std::string& client, Job job) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      std::deque<Job>& queue = queues_[client];
      if (queue.empty()) turns_.push_back(client);
      queue.push_back(std::move(job));
    }
    ready_.notify_one();
  }
  // Drops what waits; what is being made finishes.
  void drop() {
    std::map<std::string, std::deque<Job>> dropped;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      dropped.swap(queues_);
      turns_.clear();
    }
    ready_.notify_all();
  }

 private:
  void work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return stopping_ || !turns_.empty(); });
        if (turns_.empty()) return;
        const std::string client = std::move(turns_.front());
        turns_.pop_front();
        std::deque<Job>& queue = queues_[client];
        job = std::move(queue.front());
        queue.pop_front();
        if (queue.empty()) {
          queues_.erase(client);
        } else {
          turns_.push_back(client);
        }
      }
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::map<std::string, std::deque<Job>> queues_;
  std::deque<std::string> turns_;  // the addresses with requests waiting, in turn
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

// Whether the client at the other end of a socket is still there: the connection is not
// closed or reset. Bytes it sent already (a next request) say it is.
bool clientThere(int socket) {
  char byte = 0;
  const ssize_t got = ::recv(socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (got > 0) return true;
  if (got == 0) return false;
  return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

// The one byte range of a Range header ("bytes=0-99", "bytes=500-", "bytes=-500") against
// a body's size: [first, last], nothing for a header to ignore (several ranges, another
// unit, not readable), or first > last when no byte of it is there.
std::optional<std::pair<std::size_t, std::size_t>> rangeOf(std::string_view header,
                                                           std::size_t size) {
  if (!header.starts_with("bytes=")) return std::nullopt;
  header.remove_prefix(6);
  const std::size_t dash = header.find('-');
  if (dash == std::string_view::npos || header.find(',') != std::string_view::npos) {
    return std::nullopt;
  }
  const auto number = [](std::string_view digits) -> std::optional<std::size_t> {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
      return std::nullopt;
    }
    return value;
  };
  const std::string_view from = header.substr(0, dash);
  const std::string_view to = header.substr(dash + 1);
  if (from.empty()) {
    const std::optional<std::size_t> suffix = number(to);
    if (!suffix) return std::nullopt;
    if (*suffix == 0 || size == 0) return std::pair<std::size_t, std::size_t>{1, 0};
    return std::pair<std::size_t, std::size_t>{size - std::min(*suffix, size), size - 1};
  }
  const std::optional<std::size_t> first = number(from);
  if (!first) return std::nullopt;
  std::size_t last = size == 0 ? 0 : size - 1;
  if (!to.empty()) {
    const std::optional<std::size_t> end = number(to);
    if (!end || *end < *first) return std::nullopt;
    last = std::min(last, *end);
  }
  if (*first >= size) return std::pair<std::size_t, std::size_t>{1, 0};
  return std::pair<std::size_t, std::size_t>{*first, last};
}

using Request = http::request<http::string_body>;

class Connection;

}  // namespace

struct WebServer::Impl {
  ServeOptions options;
  SiteFile& site;
  std::vector<std::string> extraOptions;
  std::string problem;
  std::atomic<bool> stopping{false};
  bool ending = false;  // being destroyed: connections that end now tell no one
  int stoppedBy = 0;

  // The connections open, in all and from each address, and those being turned away.
  std::mutex connectionsMutex;
  std::list<std::weak_ptr<Connection>> connections;
  std::map<std::string, int> perAddress;
  int open = 0;
  int refusing = 0;

  net::io_context io;
  tcp::acceptor acceptor{io};
  net::steady_timer stopTimer{io};
  std::optional<net::signal_set> signals;

  // Declared last, so that their threads end before anything they use.
  FairQueue oneSheets;
  FairQueue sets;
  FairQueue printing;

  Impl(ServeOptions o, SiteFile& s)
      : options(std::move(o)),
        site(s),
        oneSheets(std::max(0, options.requestsAtOnce)),
        sets(options.requestsAtOnce <= 0 ? 0 : std::max(1, options.requestsAtOnce / 2)),
        printing(options.print ? 1 : 0) {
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
  ~Impl() { ending = true; }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  bool hostAllowed(const std::string& given) const {
    const std::string host = lowered(given);
    if (host.empty()) return false;
    // A browser leaves out the port it need not name.
    const std::string port = ":" + std::to_string(options.listen.port);
    const bool defaultPort = options.listen.port == 80;
    const auto named = [&](const std::string& name) {
      return host == name + port || (defaultPort && host == name);
    };
    const std::string listenText = lowered(options.listen.text());
    if (host == listenText) return true;
    if (defaultPort && host + port == listenText) return true;
    const bool loopback = options.listen.host == "127.0.0.1" || options.listen.host == "::1";
    if (loopback && named("localhost")) return true;
    for (const std::string& name : options.allowedHosts) {
      if (host == lowered(name) || named(lowered(name))) return true;
    }
    return options.publicUrl && host == options.publicUrl->host;
  }

  // Only the page's own form may print: its origin is the address the browser opened.
  bool ownOrigin(const std::string& origin, const std::string& host) const {
    if (origin.empty()) return false;
    const std::string given = lowered(origin);
    if (options.publicUrl && given == options.publicUrl->origin()) return true;
    return given == "http://" + lowered(host);
  }

  void fillPage(PageState& state) {
    state.canPrint = static_cast<bool>(options.print);
    state.extraOptions = extraOptions;
    try {
      state.siteText = utf8FromCp437(siteTextOf(readSiteLine(site)));
    } catch (const std::exception&) {
      // The page is made without the school's line; the sheet says what is wrong.
    }
  }

  Reply refused(const WebRefusal& refusal, const Request& request, const QueryParameters& query) {
    const bool wantsPage = request[http::field::accept].find("text/html") != std::string::npos;
    if (wantsPage && refusal.status == 400) {
      PageState state = pageStateFor(query);
      state.errorField = refusal.field;
      state.errorMessage = refusal.message;
      fillPage(state);
      Reply reply = text(400, renderPage(state));
      reply.type = "text/html; charset=utf-8";
      return reply;
    }
    return text(refusal.status, refusal.message + "\n");
  }

  // The ceiling on one request's work, beside the sheets' own limit: a set of sheets of many
  // problems each is the longest thing the server makes.
  std::optional<WebRefusal> tooMuchWork(const Options& command) const {
    int problems = 0;
    const std::string& count = command.batch->count;
    std::from_chars(count.data(), count.data() + count.size(), problems);
    const long long asked = static_cast<long long>(problems) * command.batch->sheets;
    if (asked <= options.mostProblems) return std::nullopt;
    return WebRefusal{400,
                      "at most " + std::to_string(options.mostProblems) +
                          " problems a request from the web page, not " +
                          std::to_string(command.batch->sheets) + " sheets of " + count +
                          " (fewer sheets or problems; more with tabulon sheet)",
                      "sheets"};
  }

  // A page of the first sheet's worksheet or key as SVG (part=worksheet|key, page from 1),
  // or how many pages each has (/pages). Both need the sheet's seed: the page shows the
  // sheet it will download.
  std::variant<Reply, Work> preview(const Request& request, const std::string& path,
                                    const QueryParameters& given) {
    const bool picture = path == "/preview.svg";
    QueryParameters sheet;
    std::map<std::string, std::vector<std::string>> own;
    for (const auto& parameter : given) {
      if (picture && (parameter.first == "part" || parameter.first == "page")) {
        own[parameter.first].push_back(parameter.second);
      } else {
        sheet.push_back(parameter);
      }
    }
    const QueryParameters query = inPageOrder(sheet);
    const auto one = [&](const std::string& name, const std::string& otherwise) {
      const auto found = own.find(name);
      if (found == own.end()) return std::optional<std::string>(otherwise);
      return found->second.size() == 1 ? std::optional<std::string>(found->second.front())
                                       : std::nullopt;
    };
    const std::optional<std::string> part = one("part", "");
    const std::optional<std::string> pageText = one("page", "1");
    if (picture && (!part || (*part != "worksheet" && *part != "key"))) {
      return refused({400, "part takes worksheet or key", "part"}, request, query);
    }
    int page = 0;
    if (pageText) {
      std::from_chars(pageText->data(), pageText->data() + pageText->size(), page);
    }
    if (picture && (!pageText || page < 1 || std::to_string(page) != *pageText)) {
      return refused({400, "page takes a page number from 1", "page"}, request, query);
    }
    SheetAsk ask = askForSheet(query);
    if (!ask.command) return refused(ask.refusal, request, query);
    if (!ask.command->seedGiven) {
      return refused({400, "a preview needs its seed", "seed"}, request, query);
    }
    const bool key = picture && *part == "key";
    return Work{Work::Line::OneSheet,
                [this, picture, key, page, command = *ask.command](const StillWanted&) {
                  const SheetPreview made = previewSheet(command, site);
                  Reply reply;
                  if (!picture) {
                    reply.type = "application/json";
                    reply.body = "{\"worksheet\":" + std::to_string(made.worksheet.size()) +
                                 ",\"key\":" + std::to_string(made.key.size()) + "}";
                    return reply;
                  }
                  const std::vector<std::string>& pages = key ? made.key : made.worksheet;
                  if (static_cast<std::size_t>(page) > pages.size()) {
                    return text(404, "no such page\n");
                  }
                  reply.type = "image/svg+xml";
                  reply.body = pages[static_cast<std::size_t>(page) - 1];
                  return reply;
                }};
  }

  // The answer to a request: at once, or work for the sheet makers.
  std::variant<Reply, Work> answer(const Request& request, const std::string& path,
                                   const QueryParameters& given) {
    const bool get = request.method() == http::verb::get;
    const bool post = request.method() == http::verb::post;
    if (path == "/" && get) {
      PageState state = pageStateFor(inPageOrder(given));
      fillPage(state);
      Reply reply = text(200, renderPage(state));
      reply.type = "text/html; charset=utf-8";
      return reply;
    }
    // Browsers ask for an icon; there is none to give.
    if (path == "/favicon.ico" && get) return text(204, "");
    if (path == "/style.css" && get) {
      Reply reply = text(200, std::string(kStyleCss));
      reply.type = "text/css; charset=utf-8";
      return reply;
    }
    if (path == "/app.js" && get) {
      Reply reply = text(200, std::string(kAppJs));
      reply.type = "text/javascript; charset=utf-8";
      return reply;
    }
    if ((path == "/sheet.pdf" || path == "/keys.pdf") && get) {
      const bool keys = path == "/keys.pdf";
      const QueryParameters query = inPageOrder(given);
      SheetAsk ask = askForSheet(query);
      if (!ask.command) return refused(ask.refusal, request, query);
      if (keys && ask.command->arrangement.keys != KeyOrder::Apart) {
        return refused(
            {400, "the answer keys have a file of their own only with keys apart", "keys"}, request,
            query);
      }
      if (auto tooMuch = tooMuchWork(*ask.command)) return refused(*tooMuch, request, query);
      if (!ask.command->seedGiven) {
        Reply reply = text(303, "");
        reply.headers.emplace_back("Location", path + "?" + queryWithSeed(query, drawnSeed()));
        return reply;
      }
      const auto line = ask.command->batch->sheets > 1 ? Work::Line::Set : Work::Line::OneSheet;
      return Work{
          line, [this, keys, command = *ask.command](const StillWanted& wanted) {
            const MadeSheet made = makeSheetPdf(command, site, wanted);
            Reply reply;
            reply.type = "application/pdf";
            reply.headers.emplace_back(
                "Content-Disposition",
                "attachment; filename=\"" + (keys ? made.keysFileName : made.fileName) + "\"");
            reply.body = keys ? made.keys : made.pdf;
            return reply;
          }};
    }
    if ((path == "/preview.svg" || path == "/pages") && get) return preview(request, path, given);
    if (path == "/check" && get) {
      const QueryParameters query = inPageOrder(given);
      const SheetAsk ask = askForSheet(query);
      std::optional<WebRefusal> refusal;
      if (!ask.command) {
        refusal = ask.refusal;
      } else {
        refusal = tooMuchWork(*ask.command);
      }
      Reply reply;
      reply.type = "application/json";
      if (refusal) {
        reply.body = "{\"ok\":false,\"field\":" + jsonString(refusal->field) +
                     ",\"message\":" + jsonString(refusal->message) + "}";
        return reply;
      }
      const std::uint64_t seed = ask.command->seedGiven ? ask.command->batch->seed : drawnSeed();
      reply.body = "{\"ok\":true,\"query\":" + jsonString(queryWithSeed(query, seed)) + "}";
      return reply;
    }
    if (path == "/print" && post) {
      const QueryParameters query = inPageOrder(given);
      // A form on another site could post here: only the page's own form may print.
      if (!options.print || !ownOrigin(std::string(request[http::field::origin]),
                                       std::string(request[http::field::host]))) {
        return text(403, "Printing is only for this server's own page.\n");
      }
      SheetAsk ask = askForSheet(query);
      if (!ask.command) return refused(ask.refusal, request, query);
      if (auto tooMuch = tooMuchWork(*ask.command)) return refused(*tooMuch, request, query);
      if (!ask.command->seedGiven) {
        ask.command->batch->seed = drawnSeed();
        ask.command->seedGiven = true;
      }
      return Work{Work::Line::Printing, [this, query, command = *ask.command](const StillWanted&) {
                    try {
                      const std::string said = options.print(command);
                      return text(200, "Sent to " + *options.printer + ": " + said + "\n");
                    } catch (const std::exception& error) {
                      // The same sheets stay a click away: their address with the seed.
                      Reply reply = text(502, std::string("Not printed: ") + error.what() + "\n");
                      reply.headers.emplace_back(
                          "X-Tabulon-Download",
                          "/sheet.pdf?" + queryWithSeed(query, command.batch->seed));
                      return reply;
                    }
                  }};
    }
    const bool known = path == "/" || path == "/favicon.ico" || path == "/style.css" ||
                       path == "/app.js" || path == "/sheet.pdf" || path == "/keys.pdf" ||
                       path == "/preview.svg" || path == "/pages" || path == "/check" ||
                       path == "/print";
    if (known) return text(405, "Not a method this address takes.\n");
    return text(404, "Nothing here.\n");
  }

  void log(const std::string& method, const std::string& target, const std::string& outcome,
           Clock::time_point start) {
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const std::size_t question = target.find('?');
    const std::string path = target.substr(0, question);
    // Only the names of the query's parameters, each once and sorted: what a user typed
    // stays out of the log.
    std::string names;
    if (question != std::string::npos) {
      const auto parsed = parametersOf(std::string_view(target).substr(question + 1));
      if (const auto* parameters = std::get_if<QueryParameters>(&parsed)) {
        std::vector<std::string> shown;
        const auto& known = sheetParameterNames();
        for (const auto& parameter : *parameters) {
          const std::string& name = parameter.first;
          const bool listed =
              name == "part" || std::find(known.begin(), known.end(), name) != known.end();
          shown.push_back(listed ? name : std::string("..."));
        }
        std::sort(shown.begin(), shown.end());
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
        for (const std::string& name : shown) names += (names.empty() ? "?" : "&") + name;
      } else {
        names = "?...";
      }
    }
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::fprintf(stderr, "%s %s %s%s %s %.1f ms\n", when, loggable(method).c_str(),
                 loggable(path).c_str(), names.c_str(), outcome.c_str(), elapsed);
  }

  void accept();
  void beginStop();
  void connectionEnded(const std::string& address, bool counted);
};

namespace {

// One client's connection: requests read one at a time (pipelined ones wait in the buffer,
// so they are answered in order), each head and body within the deadline.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(WebServer::Impl* server, tcp::socket socket, std::string address, bool counted)
      : server_(server),
        stream_(std::move(socket)),
        placeTimer_(stream_.get_executor()),
        address_(std::move(address)),
        counted_(counted) {}
  ~Connection() { server_->connectionEnded(address_, counted_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void start() { readRequest(); }

  // Turned away at the door: the reason, then the connection closes.
  void refuse(std::string message) {
    start_ = Clock::now();
    Reply reply = busy(std::move(message));
    reply.close = true;
    send(std::move(reply), 11);
  }

  // A stop: an idle connection closes now; one being answered after its answer.
  void stopWhenIdle() {
    net::post(stream_.get_executor(), [self = shared_from_this()] {
      if (!self->busy_) self->closeNow();
    });
  }

 private:
  void readRequest() {
    if (server_->stopping) return closeNow();
    busy_ = false;
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(kHeadLimit));
    parser_->body_limit(kBodyLimit);
    // One deadline for the whole request, however its bytes trickle in.
    stream_.expires_after(std::chrono::seconds(server_->options.readTimeoutSeconds));
    http::async_read(stream_, buffer_, *parser_,
                     beast::bind_front_handler(&Connection::onRead, shared_from_this()));
  }

  void onRead(beast::error_code error, std::size_t) {
    start_ = Clock::now();
    if (error) {
      method_.clear();
      target_.clear();
      if (error == http::error::header_limit) {
        // The line alone too long is 414 (the parser has read no target), else the
        // headers are 431.
        Reply reply = parser_->get().target().empty()
                          ? text(414, "The address is too long.\n")
                          : text(431, "The request's headers are too large.\n");
        reply.close = true;
        return send(std::move(reply), 11);
      }
      if (error == http::error::body_limit) {
        Reply reply = text(413, "The request's body is too large.\n");
        reply.close = true;
        return send(std::move(reply), 11);
      }
      if (error == http::error::end_of_stream || error == http::error::partial_message ||
          error == beast::error::timeout || error == net::error::operation_aborted ||
          error == net::error::connection_reset || error == net::error::eof ||
          buffer_.size() == 0) {
        // Gone, idle too long or too slow: nothing to answer.
        return closeNow();
      }
      Reply reply = text(400, "The request cannot be read.\n");
      reply.close = true;
      return send(std::move(reply), 11);
    }
    busy_ = true;
    Request request = parser_->release();
    method_ = std::string(request.method_string());
    target_ = std::string(request.target());
    version_ = request.version();
    keepAlive_ = request.keep_alive();
    range_ = std::string(request[http::field::range]);
    handle(request);
  }

  void handle(const Request& request) {
    WebServer::Impl& server = *server_;
    if (request.count(http::field::host) != 1) {
      return send(text(400, "A request names one Host.\n"), version_);
    }
    if (!server.hostAllowed(std::string(request[http::field::host]))) {
      return send(text(421, "This server answers only to its own address.\n"), version_);
    }
    if (target_.empty() || target_.front() != '/') {
      return send(text(400, "The request cannot be read.\n"), version_);
    }
    if (target_.size() > kLineLimit) return send(text(414, "The address is too long.\n"), version_);
    const std::size_t question = target_.find('?');
    const std::string path = target_.substr(0, question);
    std::string parameters =
        question == std::string::npos ? std::string() : target_.substr(question + 1);
    // The page's form posts its fields as a form body.
    if (request.method() == http::verb::post &&
        request[http::field::content_type].starts_with("application/x-www-form-urlencoded") &&
        !request.body().empty()) {
      parameters += (parameters.empty() ? "" : "&") + request.body();
    }
    const auto parsed = parametersOf(parameters);
    if (const auto* refusal = std::get_if<WebRefusal>(&parsed)) {
      return send(server.refused(*refusal, request, {}), version_);
    }
    auto answer = server.answer(request, path, std::get<QueryParameters>(parsed));
    if (auto* reply = std::get_if<Reply>(&answer)) return send(std::move(*reply), version_);
    startWork(std::move(std::get<Work>(answer)));
  }

  // The work goes to the sheet makers' queue for this address; a request that finds no
  // place in time is told so, and one whose client has gone is not made.
  void startWork(Work work) {
    WebServer::Impl& server = *server_;
    auto state = std::make_shared<std::atomic<int>>(kQueued);
    const bool printing = work.line == Work::Line::Printing;
    const auto wait = printing ? std::chrono::milliseconds(30'000)
                               : std::chrono::milliseconds(server.options.placeWaitMilliseconds) *
                                     (work.line == Work::Line::Set ? 5 : 1);
    placeTimer_.expires_after(wait);
    placeTimer_.async_wait([self = shared_from_this(), state](beast::error_code error) {
      int queued = kQueued;
      if (error || !state->compare_exchange_strong(queued, kExpired)) return;
      self->send(
          busy(self->server_->stopping ? "The server is stopping.\n"
                                       : "Busy making other sheets; try again in a moment.\n"),
          self->version_);
    });
    FairQueue& queue = printing                       ? server.printing
                       : work.line == Work::Line::Set ? server.sets
                                                      : server.oneSheets;
    const bool set = work.line == Work::Line::Set;
    queue.add(address_, [self = shared_from_this(), state, set, make = std::move(work.make),
                         guard = net::make_work_guard(stream_.get_executor())]() mutable {
      int queued = kQueued;
      if (!state->compare_exchange_strong(queued, kMaking)) return;
      const int socket = self->stream_.socket().native_handle();
      const auto wanted = [&] { return !self->server_->stopping && clientThere(socket); };
      std::optional<Reply> reply;
      try {
        if (wanted()) reply = make(wanted);
      } catch (const SheetAbandoned&) {
      } catch (const std::bad_alloc&) {
        reply = text(503, "The sheet could not be made: out of memory\n");
      } catch (const FatalError& error) {
        reply = text(503, std::string("The sheet could not be made: ") + error.what() + "\n");
      } catch (const std::exception&) {
        reply = text(503, "The sheet could not be made.\n");
      }
      // A set's pages are tens of megabytes, freed now: give them back to the system
      // rather than keep the largest set's memory for good.
      if (set) malloc_trim(0);
      net::post(self->stream_.get_executor(), [self, reply = std::move(reply)]() mutable {
        self->placeTimer_.cancel();
        if (!reply) {
          self->server_->log(self->method_, self->target_, "gone", self->start_);
          return self->closeNow();
        }
        self->send(std::move(*reply), self->version_);
      });
    });
  }

  void send(Reply reply, unsigned version) {
    busy_ = true;
    auto response = std::make_shared<http::response<http::string_body>>();
    response->version(version);
    response->result(reply.status);
    response->keep_alive(keepAlive_ && !reply.close && !server_->stopping);
    for (const auto& [name, value] : reply.headers) response->set(name, value);
    if (reply.status == 200 && !range_.empty() && !reply.body.empty()) {
      // At most one range: several are answered with the whole body.
      if (const auto range = rangeOf(range_, reply.body.size())) {
        const std::string size = std::to_string(reply.body.size());
        if (range->first > range->second) {
          response->result(http::status::range_not_satisfiable);
          response->set(http::field::content_range, "bytes */" + size);
          reply.body.clear();
        } else {
          response->result(http::status::partial_content);
          response->set(http::field::content_range, "bytes " + std::to_string(range->first) + "-" +
                                                        std::to_string(range->second) + "/" + size);
          reply.body = reply.body.substr(range->first, range->second - range->first + 1);
        }
      }
    }
    if (reply.status != 204 && reply.status != 303) {
      response->set(http::field::content_type, reply.type);
    }
    response->set("Content-Security-Policy", kSecurityPolicy);
    response->set("X-Content-Type-Options", "nosniff");
    response->set("X-Frame-Options", "DENY");
    response->set("Referrer-Policy", "no-referrer");
    response->set(http::field::cache_control, "no-store");
    response->body() = std::move(reply.body);
    response->prepare_payload();
    const unsigned status = response->result_int();
    stream_.expires_after(kWriteDeadline);
    http::async_write(
        stream_, *response,
        [self = shared_from_this(), response, status](beast::error_code error, std::size_t) {
          self->onWritten(error, status, response->keep_alive());
        });
  }

  void onWritten(beast::error_code error, unsigned status, bool keepAlive) {
    const bool head = !method_.empty() || status < 400 || status == 421;
    if (error) {
      // The client reset or left before it had the whole answer.
      server_->log(method_, target_, "reset", start_);
      return closeNow();
    }
    if (head || status != 503) server_->log(method_, target_, std::to_string(status), start_);
    if (!keepAlive) return letGo();
    readRequest();
  }

  // Ends the connection after an answer: the client may still be sending (a request too
  // large, or turned away at the door), and closing with its bytes unread would reset the
  // connection before it reads the answer; so its bytes are read and dropped a short while.
  void letGo() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kLingerDeadline);
    drain();
  }

  void drain() {
    stream_.async_read_some(net::buffer(drained_),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                              if (error) return self->closeNow();
                              self->drain();
                            });
  }

  void closeNow() {
    placeTimer_.cancel();
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  static constexpr int kQueued = 0;
  static constexpr int kMaking = 1;
  static constexpr int kExpired = 2;

  WebServer::Impl* server_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_{kHeadLimit + kBodyLimit};
  std::optional<http::request_parser<http::string_body>> parser_;
  net::steady_timer placeTimer_;
  std::array<char, 1024> drained_{};
  std::string address_;
  bool counted_;
  bool busy_ = false;
  bool keepAlive_ = false;
  unsigned version_ = 11;
  std::string method_;
  std::string target_;
  std::string range_;
  Clock::time_point start_ = Clock::now();
};

}  // namespace

void WebServer::Impl::accept() {
  acceptor.async_accept(net::make_strand(io), [self = this](beast::error_code error,
                                                            tcp::socket socket) {
    if (self->stopping || !self->acceptor.is_open()) return;
    if (error) {
      // Out of file descriptors, most likely: wait a moment rather than spin.
      auto pause = std::make_shared<net::steady_timer>(self->io, std::chrono::milliseconds(50));
      pause->async_wait([self, pause](beast::error_code) {
        if (!self->stopping) self->accept();
      });
      return;
    }
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    const std::string address = socket.remote_endpoint(ignored).address().to_string();
    std::string refusal;
    bool counted = false;
    {
      std::lock_guard lock(self->connectionsMutex);
      int& mine = self->perAddress[address];
      if (mine >= self->options.connectionsPerAddress) {
        refusal = "Too many connections from this address; try again in a moment.\n";
      } else if (self->open >= self->options.connectionsInAll) {
        refusal = "Too many connections; try again in a moment.\n";
      } else {
        ++mine;
        ++self->open;
        counted = true;
      }
      if (!counted) {
        if (mine == 0) self->perAddress.erase(address);
        // Turned-away connections are answered while there are not too many of them.
        if (self->refusing >= self->options.connectionsInAll * 2) {
          socket.close(ignored);
          self->accept();
          return;
        }
        ++self->refusing;
      }
    }
    auto connection = std::make_shared<Connection>(self, std::move(socket), address, counted);
    {
      std::lock_guard lock(self->connectionsMutex);
      self->connections.remove_if([](const std::weak_ptr<Connection>& c) { return c.expired(); });
      self->connections.push_back(connection);
    }
    if (counted) {
      connection->start();
    } else {
      connection->refuse(std::move(refusal));
    }
    self->accept();
  });
}

void WebServer::Impl::connectionEnded(const std::string& address, bool counted) {
  bool last = false;
  {
    std::lock_guard lock(connectionsMutex);
    if (counted) {
      --open;
      const auto it = perAddress.find(address);
      if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
    } else {
      --refusing;
    }
    last = open == 0 && refusing == 0;
  }
  if (last && stopping && !ending) {
    net::post(io, [this] { stopTimer.cancel(); });
  }
}

void WebServer::Impl::beginStop() {
  if (stopping.exchange(true)) return;
  beast::error_code ignored;
  acceptor.close(ignored);
  if (signals) signals->cancel(ignored);
  oneSheets.drop();
  sets.drop();
  printing.drop();
  std::vector<std::shared_ptr<Connection>> live;
  {
    std::lock_guard lock(connectionsMutex);
    for (const auto& weak : connections) {
      if (auto connection = weak.lock()) live.push_back(std::move(connection));
    }
  }
  for (const auto& connection : live) connection->stopWhenIdle();
  // Answers in flight have until the deadline; then everything ends.
  stopTimer.expires_after(kStopDeadline);
  stopTimer.async_wait([this](beast::error_code error) {
    if (!error) io.stop();
  });
  std::lock_guard lock(connectionsMutex);
  if (open == 0 && refusing == 0) stopTimer.cancel();
}

WebServer::WebServer(ServeOptions options, SiteFile& site)
    : impl_(std::make_unique<Impl>(std::move(options), site)) {}

// The sheet makers end first, then the connections they held and those the stopped loop
// still holds.
WebServer::~WebServer() = default;

bool WebServer::bind() {
  Impl& i = *impl_;
  beast::error_code error;
  tcp::resolver resolver(i.io);
  const auto found = resolver.resolve(i.options.listen.host, std::to_string(i.options.listen.port),
                                      tcp::resolver::numeric_service, error);
  if (error || found.empty()) {
    i.problem = "no such address";
    return false;
  }
  const tcp::endpoint endpoint = found.begin()->endpoint();
  i.acceptor.open(endpoint.protocol(), error);
  // Only a port left from an earlier run may be taken again; one another server listens on
  // is refused (no port sharing, which would split the requests between the two).
  if (!error) i.acceptor.set_option(tcp::acceptor::reuse_address(true), error);
  if (!error) i.acceptor.bind(endpoint, error);
  if (!error) i.acceptor.listen(net::socket_base::max_listen_connections, error);
  if (error) {
    i.problem = error == net::error::address_in_use ? "in use" : error.message();
    beast::error_code ignored;
    i.acceptor.close(ignored);
    return false;
  }
  i.options.listen.port = i.acceptor.local_endpoint().port();
  return true;
}

const std::string& WebServer::bindProblem() const {
  return impl_->problem;
}

int WebServer::port() const {
  return impl_->options.listen.port;
}

int WebServer::run(bool stopOnSignals) {
  Impl& i = *impl_;
  if (stopOnSignals) {
    i.signals.emplace(i.io, SIGINT, SIGTERM, SIGHUP);
    i.signals->async_wait([self = &i](beast::error_code error, int signal) {
      if (error) return;
      self->stoppedBy = signal;
      self->beginStop();
    });
  }
  if (!i.stopping) i.accept();
  std::vector<std::thread> threads;
  for (int n = 1; n < std::max(1, i.options.ioThreads); ++n) {
    threads.emplace_back([&i] { i.io.run(); });
  }
  i.io.run();
  for (std::thread& thread : threads) thread.join();
  return i.stoppedBy;
}

void WebServer::stop() {
  net::post(impl_->io, [self = impl_.get()] { self->beginStop(); });
}

int serve(const ServeOptions& options, SiteFile& site) {
  std::signal(SIGPIPE, SIG_IGN);
  WebServer server(options, site);
  if (!server.bind()) {
    std::fprintf(stderr, "tabulon serve: cannot listen on %s: %s\n", options.listen.text().c_str(),
                 server.bindProblem().c_str());
    return 1;
  }
  ListenAddress shown = options.listen;
  shown.port = server.port();
  const std::string address =
      options.publicUrl ? options.publicUrl->text() : "http://" + shown.text() + "/";
  if (options.publicUrl) {
    std::printf("Tabulon is at %s (listening on %s)\n", address.c_str(), shown.text().c_str());
  } else {
    std::printf("Tabulon is at %s\n", address.c_str());
  }
  std::fflush(stdout);
  if (options.listening) options.listening(address);
  const int signal = server.run(true);
  return signal == 0 ? 0 : 128 + signal;
}

}  // namespace tabulon
