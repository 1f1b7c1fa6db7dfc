// The page's Print button against a real print scheduler of the test's own: the sheets
// reach the queue through the program's printer setup and the page is told their jobs, and
// `tabulon serve` refuses at start a queue the scheduler does not have.
#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "app/serve_printing.hpp"
#include "private_scheduler.hpp"
#include "test_doubles.hpp"
#include "web/server.hpp"

namespace tabulon {
namespace {

TEST(WebPrint, SheetsReachTheQueueAndThePageIsToldTheirJobs) {
  PrivateScheduler scheduler;
  ServeOptions options;
  options.listen.port = 0;
  options.printer = "lp:paper";
  options.print = printingTo(*parseDestination("lp:paper"), TABULON_PROGRAM);
  FixedSiteFile site("SN-00417Room 5\r\n");
  WebServer server(options, site);
  ASSERT_TRUE(server.bind());
  std::thread running([&] { server.run(); });
  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(20, 0);
  const std::string origin = "http://127.0.0.1:" + std::to_string(server.port());
  const auto sent = client.Post("/print", {{"Origin", origin}},
                                "kind=whole&operation=subtract&count=9&sheets=2&seed=300",
                                "application/x-www-form-urlencoded");
  server.stop();
  running.join();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 200) << sent->body;
  // A set of two, its keys after the last worksheet as batch mode queues them: three jobs.
  const auto jobs = scheduler.settledJobs("paper");
  ASSERT_EQ(jobs.size(), 3u) << scheduler.errorLog();
  for (const QueuedJob& job : jobs) EXPECT_EQ(job.format, "application/pdf");
  for (int n : {0, 1}) {
    EXPECT_EQ(jobs[n].title.rfind("MATH WORKSHEET - WHOLE NUMBER SUBTRACTION - sheet ", 0), 0u)
        << jobs[n].title;
  }
  EXPECT_TRUE(sent->body.starts_with("Sent to lp:paper: jobs ")) << sent->body;
  EXPECT_NE(sent->body.find(", "), std::string::npos) << sent->body;
  EXPECT_NE(sent->body.find(" and "), std::string::npos) << sent->body;
}

// A queue that will not take the sheets: the page is told why and offered the same sheets to
// download, and nothing is kept on the server's disk (batch mode would keep a PDF here).
TEST(WebPrint, AFailedPrintKeepsNothingOnTheServer) {
  PrivateScheduler scheduler;
  const std::filesystem::path before = std::filesystem::current_path();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tabulon-print-" + std::to_string(::getpid()));
  std::filesystem::create_directory(folder);
  std::filesystem::current_path(folder);
  ServeOptions options;
  options.listen.port = 0;
  options.printer = "lp:nosuch";
  options.print = printingTo(*parseDestination("lp:nosuch"), TABULON_PROGRAM);
  FixedSiteFile site("SN-00417Room 5\r\n");
  WebServer server(options, site);
  ASSERT_TRUE(server.bind());
  std::thread running([&] { server.run(); });
  httplib::Client client("127.0.0.1", server.port());
  client.set_read_timeout(20, 0);
  const auto sent =
      client.Post("/print", {{"Origin", "http://127.0.0.1:" + std::to_string(server.port())}},
                  "kind=whole&operation=add&count=9&seed=300", "application/x-www-form-urlencoded");
  server.stop();
  running.join();
  const bool empty = std::filesystem::is_empty(folder);
  std::filesystem::current_path(before);
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->status, 502);
  EXPECT_TRUE(sent->body.starts_with("Not printed: No print queue named nosuch")) << sent->body;
  EXPECT_EQ(sent->body.find(".pdf"), std::string::npos) << sent->body;
  EXPECT_EQ(sent->get_header_value("X-Tabulon-Download"),
            "/sheet.pdf?kind=whole&operation=add&count=9&seed=300");
  EXPECT_TRUE(empty);
}

// As the terminal and batch mode do, the server asks the scheduler about its queue before
// it listens, and a queue it does not have is a bad option.
TEST(WebPrint, AQueueTheSchedulerLacksIsRefusedAtStart) {
  PrivateScheduler scheduler;
  const std::string command =
      "'" TABULON_PROGRAM "' serve --listen 127.0.0.1:0 --printer lp:nosuch 2>&1 </dev/null";
  std::FILE* output = ::popen(command.c_str(), "r");
  ASSERT_NE(output, nullptr);
  std::string said;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, output) != nullptr) said += buffer;
  const int status = ::pclose(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << said;
  EXPECT_EQ(said, "tabulon serve: No print queue named nosuch (lp:nosuch)\n");
}

}  // namespace
}  // namespace tabulon
