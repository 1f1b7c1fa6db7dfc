/*
 * Tests the web server over loopback HTTP. Each test starts a WebServer through RunningServer,
 * which binds a port the system picks and runs the server on a thread of its own. The tests then
 * send requests with an httplib client or a raw socket and check the status, headers and body.
 * They cover the headers sent on answers, which Host names and Origins are answered, refused
 * queries, seed redirects, the bounded wait for a place to make a sheet, printing, slow clients
 * and shutdown. Printing goes through a lambda put in ServeOptions.print, so no print queue is
 * touched.
 */
#include "web/server.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "devices/errors.hpp"
#include "test_doubles.hpp"

namespace tabulon {
namespace {

// A server on a free loopback port, answering in a thread of its own.
class RunningServer {
 public:
  // The default site text holds <, > and &, so tests can check that the page escapes it.
  explicit RunningServer(ServeOptions options = {}, std::string site = "SN-00417Room <5> & B\r\n")
      : site_(std::move(site)) {
    // Port 0 overrides whatever the caller gave and lets the system choose a free port, so tests
    // never collide on one; port() later reports the port actually bound.
    options.listen.port = 0;
    // server_ is an optional so it can be built here, after the port is set. site_ is declared
    // before it, so the site file exists before the server and outlives it.
    server_.emplace(std::move(options), site_);
    // Binding before the thread starts means port() is known and the socket is listening once the
    // constructor returns. A failed bind is only recorded, because a constructor cannot use
    // ASSERT.
    EXPECT_TRUE(server_->bind());
    thread_ = std::thread([this] { server_->run(); });
  }
  // stop() comes before join(). The thread only finishes once run() returns, and the tests rely on
  // stop() making it return.
  ~RunningServer() {
    server_->stop();
    thread_.join();
  }
  int port() const { return server_->port(); }
  std::string host() const { return "127.0.0.1:" + std::to_string(port()); }
  // A fresh client for each call, with a 5-second read timeout, so a server that hangs fails the
  // test instead of blocking it.
  httplib::Client client() const {
    httplib::Client client("127.0.0.1", port());
    client.set_read_timeout(5, 0);
    return client;
  }
  WebServer& server() { return *server_; }
  std::thread& thread() { return thread_; }

 private:
  FixedSiteFile site_;
  std::optional<WebServer> server_;
  std::thread thread_;
};

// The fixed seed makes the server answer 200 with the PDF rather than the 303 redirect a seedless
// sheet gets.
constexpr const char* kSheet = "/sheet.pdf?kind=whole&operation=add&count=6&seed=12";

// The headers are checked on every kind of answer: the page, a sheet, an unknown path and the
// script. No cross-origin allowance is ever sent.
TEST(WebServer, EveryAnswerCarriesTheSafetyHeaders) {
  RunningServer running;
  for (const char* path : {"/", kSheet, "/nowhere", "/app.js"}) {
    const auto result = running.client().Get(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->get_header_value("Content-Security-Policy"),
              "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
              "connect-src 'self'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'")
        << path;
    EXPECT_EQ(result->get_header_value("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(result->get_header_value("X-Frame-Options"), "DENY");
    EXPECT_FALSE(result->has_header("Access-Control-Allow-Origin"));
  }
  const auto sheet = running.client().Get(kSheet);
  EXPECT_EQ(sheet->status, 200);
  EXPECT_EQ(sheet->get_header_value("Content-Type"), "application/pdf");
  EXPECT_TRUE(sheet->body.starts_with("%PDF-"));
}

TEST(WebServer, AnswersOnlyToItsOwnAddressAndAllowedNames) {
  ServeOptions options;
  options.allowedHosts = {"tabulon.school.example"};
  RunningServer running(options);
  const std::string port = std::to_string(running.port());
  struct Case {
    std::string host;
    int status;
  };
  const Case cases[] = {{running.host(), 200},
                        {"localhost:" + port, 200},
                        {"tabulon.school.example", 200},
                        {"TABULON.school.example:" + port, 200},
                        {"attacker.example:" + port, 421},
                        {"127.0.0.1:1", 421},
                        {"tabulon.school.example.attacker.example", 421}};
  for (const Case& c : cases) {
    const auto result = running.client().Get("/", {{"Host", c.host}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status) << c.host;
  }
}

// An empty expected body means only the status is checked. The 8200-character parameter pushes the
// request past the length the server takes, so it gets 414 rather than a 400 for an unknown
// parameter.
TEST(WebServer, RefusesWhatASharedServerMustNotTake) {
  RunningServer running;
  struct Case {
    std::string path;
    int status;
    std::string body;
  };
  const Case cases[] = {
      {"/sheet.pdf?kind=whole&operation=add&count=5&seed=1", 400, "a multiple of 3 from 3 to 99\n"},
      {"/sheet.pdf?kind=whole&operation=add&paper=a4&bogus=1", 400, "unknown parameter 'bogus'\n"},
      {"/sheet.pdf?kind=whole&operation=add&sheets=101&seed=1", 400,
       "1 to 100 from the web page (more with tabulon sheet)\n"},
      {"/preview.svg?kind=whole&operation=add&seed=1&part=both", 400,
       "part takes worksheet or key\n"},
      {"/sheet.pdf?kind=whole&operation=add&x=" + std::string(8200, 'a'), 414, ""},
  };
  for (const Case& c : cases) {
    const auto result = running.client().Get(c.path);
    ASSERT_TRUE(result) << c.path;
    EXPECT_EQ(result->status, c.status) << c.path;
    if (!c.body.empty()) {
      EXPECT_EQ(result->body, c.body);
    }
  }
}

// Asking for text/html makes the refusal come back as the whole page, with the message beside the
// digits field. The value decodes to <b> and appears as &lt;b&gt; in &#39; quotes, and the site
// text is escaped too.
TEST(WebServer, ABadValueFromThePageComesBackBesideItsField) {
  RunningServer running;
  const auto result = running.client().Get(
      "/sheet.pdf?kind=whole&operation=add&digits=%3Cb%3E&seed=1", {{"Accept", "text/html"}});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 400);
  EXPECT_NE(result->body.find("<p class=\"error\" id=\"digits-error\">two digit "
                              "counts such as 2,1, not &#39;&lt;b&gt;&#39;</p>"),
            std::string::npos);
  EXPECT_NE(result->body.find("Room &lt;5&gt; &amp; B"), std::string::npos);
  EXPECT_EQ(result->body.find("<b>"), std::string::npos);
}

// A sheet without a seed is answered 303 to the same query with a seed appended. Fetching that
// address twice gives identical bytes, so the seed alone fixes the sheet.
TEST(WebServer, ASheetWithoutSeedRedirectsToItsOwnAddress) {
  RunningServer running;
  const auto first = running.client().Get("/sheet.pdf?kind=integer&operation=subtract&digits=3,1");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->status, 303);
  const std::string location = first->get_header_value("Location");
  EXPECT_TRUE(location.starts_with("/sheet.pdf?kind=integer&operation=subtract&digits=3,1&seed="))
      << location;
  const auto again = running.client().Get(location);
  const auto andAgain = running.client().Get(location);
  ASSERT_TRUE(again && andAgain);
  EXPECT_EQ(again->status, 200);
  EXPECT_TRUE(again->body == andAgain->body);
}

// A sheet waits a bounded time for a place among those being made, then gets 503.
TEST(WebServer, BusyServerMakesSheetsWaitABoundedTime) {
  ServeOptions options;
  // With zero places none ever frees up, so the sheet waits the 50 ms and then gets 503 with
  // Retry-After 1.
  options.requestsAtOnce = 0;
  options.placeWaitMilliseconds = 50;
  RunningServer full(options);
  const auto result = full.client().Get(kSheet);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 503);
  EXPECT_EQ(result->get_header_value("Retry-After"), "1");
  // The page itself makes no sheet and is always answered.
  EXPECT_EQ(full.client().Get("/")->status, 200);

  // One place and several asking at once: each waits its turn.
  options.requestsAtOnce = 1;
  // A 10-second wait lets all four askers finish in turn behind the one place instead of timing
  // out. made is atomic because the four threads count into it at once.
  options.placeWaitMilliseconds = 10000;
  RunningServer onePlace(options);
  std::vector<std::thread> askers;
  std::atomic<int> made{0};
  for (int n = 0; n < 4; ++n) {
    askers.emplace_back([&] {
      const auto answer = onePlace.client().Get(kSheet);
      if (answer && answer->status == 200) ++made;
    });
  }
  for (auto& asker : askers) asker.join();
  EXPECT_EQ(made, 4);
}

// The print lambda records the batch request it receives and returns a job text, which the server
// reports after "Sent to lp:room5: ". A post with no Origin, or with another site's Origin, is
// refused with 403 and never reaches the lambda.
TEST(WebServer, PrintsOnlyFromItsOwnPageAndOnlyWithAQueue) {
  ServeOptions options;
  options.printer = "lp:room5";
  std::vector<BatchRequest> printed;
  options.print = [&printed](const Options& command) {
    printed.push_back(*command.batch);
    return std::string("request id is room5-12");
  };
  RunningServer running(options);
  const std::string origin = "http://" + running.host();
  const std::string form = "kind=whole&operation=add&count=6&sheets=2&seed=40";
  const char* type = "application/x-www-form-urlencoded";
  const auto refused = [&](const httplib::Headers& headers) {
    const auto result = running.client().Post("/print", headers, form, type);
    return result && result->status == 403;
  };
  EXPECT_TRUE(refused({}));
  EXPECT_TRUE(refused({{"Origin", "http://attacker.example"}}));
  const auto sent = running.client().Post("/print", {{"Origin", origin}}, form, type);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 200);
  EXPECT_EQ(sent->body, "Sent to lp:room5: request id is room5-12\n");
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].sheets, 2);
  EXPECT_EQ(printed[0].seed, 40u);
  // The page shows the print button only when a printer is set. A server without one neither shows
  // it nor takes a post, even from its own origin.
  EXPECT_NE(running.client().Get("/")->body.find("id=\"print\""), std::string::npos);

  RunningServer withoutQueue;
  EXPECT_EQ(withoutQueue.client().Get("/")->body.find("id=\"print\""), std::string::npos);
  EXPECT_EQ(withoutQueue.client()
                .Post("/print", {{"Origin", "http://" + withoutQueue.host()}}, form, type)
                ->status,
            403);
}

// Prints wait on the queue one set at a time, in a line of their own: two of them never
// take the places sheets are made in.
TEST(WebServer, PrintsWaitingOnTheQueueNeverHoldUpASheet) {
  // Two places and a 200 ms wait, while each print takes 600 ms. If the two prints held both
  // places, the sheet asked at about 100 ms would wait past its 200 ms and get 503; a 200 shows
  // that prints wait elsewhere.
  ServeOptions options;
  options.requestsAtOnce = 2;
  options.placeWaitMilliseconds = 200;
  options.printer = "lp:room5";
  options.print = [](const Options&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    return std::string("job 1");
  };
  RunningServer running(options);
  const auto print = [&] {
    running.client().Post("/print", {{"Origin", "http://" + running.host()}},
                          "kind=whole&operation=add&count=6&seed=40",
                          "application/x-www-form-urlencoded");
  };
  std::thread first(print);
  std::thread second(print);
  // The pause gives both prints time to reach the server before the sheet is asked.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto sheet = running.client().Get(kSheet);
  first.join();
  second.join();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->status, 200);
}

// Behind a reverse proxy the browser names the public address: its host is allowed and its
// origin may print, whatever scheme it has.
TEST(WebServer, BehindAProxyThePublicAddressIsItsOwn) {
  // With a public address, Origin must match its scheme, host and port exactly, so port 8443 gets
  // 403. An unknown Host gets 421 whatever the Origin. The loopback address keeps working beside
  // the public one.
  ServeOptions options;
  options.publicUrl = publicUrlNamed("https://sheets.school.example/");
  options.printer = "lp:room5";
  options.print = [](const Options&) { return std::string("job 7"); };
  RunningServer running(options);
  const std::string form = "kind=whole&operation=add&count=6&seed=40";
  const char* type = "application/x-www-form-urlencoded";
  struct Case {
    std::string host;
    std::string origin;
    int status;
  };
  const Case cases[] = {{"sheets.school.example", "https://sheets.school.example", 200},
                        {"sheets.school.example", "https://sheets.school.example:8443", 403},
                        {"sheets.school.example", "https://attacker.example", 403},
                        {"attacker.example", "https://sheets.school.example", 421},
                        {running.host(), "http://" + running.host(), 200}};
  for (const Case& c : cases) {
    const auto result =
        running.client().Post("/print", {{"Host", c.host}, {"Origin", c.origin}}, form, type);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, c.status) << c.host << " " << c.origin;
  }
}

// A print that fails says what failed and where the same sheets are, never a server path.
TEST(WebServer, AFailedPrintOffersTheSameSheetsToDownload) {
  // The print throws. The answer is 502 with the error's first text only, not its "printing to"
  // context. X-Tabulon-Download gives the sheet address with the same query.
  ServeOptions options;
  options.printer = "lp:room5";
  options.print = [](const Options&) -> std::string {
    throw FatalError("No print queue named room5", "printing to lp:room5");
  };
  RunningServer running(options);
  const auto result = running.client().Post("/print", {{"Origin", "http://" + running.host()}},
                                            "kind=whole&operation=add&count=6&seed=40",
                                            "application/x-www-form-urlencoded");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 502);
  EXPECT_EQ(result->body, "Not printed: No print queue named room5\n");
  EXPECT_EQ(result->get_header_value("X-Tabulon-Download"),
            "/sheet.pdf?kind=whole&operation=add&count=6&seed=40");
}

// A browser leaves the port out of Host when it is the scheme's own.
TEST(WebServer, OnPort80AHostWithoutPortIsItsOwn) {
  // Skipped where port 80 cannot be bound. Host without a port counts as port 80, the default for
  // http, while another port gets 421.
  ServeOptions options;
  options.listen.port = 80;
  FixedSiteFile site("SN-00417Room\r\n");
  WebServer server(options, site);
  if (!server.bind()) GTEST_SKIP() << "port 80 is not free here: " << server.bindProblem();
  std::thread thread([&] { server.run(); });
  httplib::Client client("127.0.0.1", 80);
  for (const char* host : {"127.0.0.1", "127.0.0.1:80", "localhost"}) {
    const auto result = client.Get("/", {{"Host", host}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << host;
  }
  EXPECT_EQ(client.Get("/", {{"Host", "127.0.0.1:8417"}})->status, 421);
  server.stop();
  thread.join();
}

// Opens a raw blocking TCP connection to a loopback port and leaves closing it to the caller. A
// failed connect is recorded, but the socket is returned anyway.
int connectTo(int port) {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  return sock;
}

// Sends eight bytes of an unfinished request line and nothing more. With a one-second read
// timeout, the server must close the connection without answering. poll waits up to 4 s, and recv
// returning 0 or less means closed; the close must come within 3 s.
TEST(WebServer, CutsOffAClientThatSendsTooSlowly) {
  ServeOptions options;
  options.readTimeoutSeconds = 1;
  RunningServer running(options);
  const int sock = connectTo(running.port());
  ASSERT_EQ(::send(sock, "GET / HT", 8, 0), 8);
  const auto start = std::chrono::steady_clock::now();
  pollfd waiting{sock, POLLIN, 0};
  ASSERT_EQ(::poll(&waiting, 1, 4000), 1);
  char byte = 0;
  EXPECT_LE(::recv(sock, &byte, 1, 0), 0);  // closed, nothing answered
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  ::close(sock);
}

// The in-place optional lets reset() run the destructor, stop and join, at a chosen moment to time
// it. A keep-alive connection is still open then, and shutdown must still finish within 1100 ms.
TEST(WebServer, StopsWithinASecondWithAConnectionKeptOpen) {
  std::optional<RunningServer> running(std::in_place);
  httplib::Client client = running->client();
  client.set_keep_alive(true);
  ASSERT_EQ(client.Get(kSheet)->status, 200);
  const auto start = std::chrono::steady_clock::now();
  running.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1100));
}

}  // namespace
}  // namespace tabulon
