/*
 * Starts a real CUPS scheduler through an external script in a fresh folder made by mkdtemp,
 * points the CUPS library at its socket, and queries or changes it over IPP for tests. The
 * constructor makes the folder and starts the scheduler, and only then sets running_ and
 * CUPS_SERVER. stop() runs the stop script only while running_ is set, and the destructor stops
 * the scheduler and removes the folder. landed() and errorLog() read files the scheduler writes
 * under the folder, while settledJobs() polls the job list until no job is pending or processing.
 */
#include "private_scheduler.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace tabulon {
namespace {

// A file that cannot be opened gives an empty string, which landed() relies on when nothing was
// printed.
std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The test's own process id goes with "start", so a crashed test leaves no scheduler.
bool runScript(const char* action, const std::filesystem::path& folder) {
  // Each path is wrapped in single quotes for the shell that std::system runs.
  std::string command =
      std::string("'") + TABULON_PRIVATE_CUPSD + "' " + action + " '" + folder.string() + "'";
  if (std::string_view(action) == "start") command += " " + std::to_string(::getpid());
  // Success means the script exited with status 0.
  return std::system(command.c_str()) == 0;
}

// The sides a job asked for, as the scheduler keeps it.
std::string sidesOf(int jobId) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobId);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "sides");
  // Only sides is requested; if the response lacks it, the result stays empty.
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  std::string sides;
  if (ipp_attribute_t* found = ippFindAttribute(response, "sides", IPP_TAG_KEYWORD)) {
    sides = ippGetString(found, 0, nullptr);
  }
  ippDelete(response);
  return sides;
}

}  // namespace

void useScheduler(const std::string& socket) {
  ::setenv("CUPS_SERVER", socket.c_str(), 1);
  // Queue choices from the environment would override the ones a test names.
  ::unsetenv("LPDEST");
  ::unsetenv("PRINTER");
  // Passing null makes the library drop the server it already chose, so the next request reads the
  // new CUPS_SERVER.
  cupsSetServer(nullptr);
}

PrivateScheduler::PrivateScheduler() {
  char name[] = "/tmp/tabulon-cupsd.XXXXXX";
  if (::mkdtemp(name) == nullptr) throw std::runtime_error("cannot make a scheduler folder");
  folder_ = name;
  if (!runScript("start", folder_)) {
    // A destructor does not run when its constructor throws, so the folder is removed here.
    std::filesystem::remove_all(folder_);
    throw std::runtime_error("the private scheduler did not start");
  }
  running_ = true;
  useScheduler((folder_ / "cups.sock").string());
}

PrivateScheduler::~PrivateScheduler() {
  stop();
  // Errors are ignored so that cleanup in the destructor never throws.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void PrivateScheduler::stop() {
  // A second stop, or one after the scheduler was never marked running, runs no script.
  if (running_) runScript("stop", folder_);
  running_ = false;
}

namespace {

// One administrative request about a queue; throws when the scheduler refuses it.
void administer(ipp_op_t operation, const std::string& queue) {
  ipp_t* request = ippNewRequest(operation);
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/printers/%s", queue.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
  // Any status past IPP_STATUS_OK_CONFLICTING, the last of the successful ones, counts as a
  // refusal.
  if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) {
    throw std::runtime_error("cannot change queue " + queue + ": " + cupsLastErrorString());
  }
}

}  // namespace

void PrivateScheduler::removeQueue(const std::string& queue) const {
  administer(IPP_OP_CUPS_DELETE_PRINTER, queue);
}

void PrivateScheduler::pauseQueue(const std::string& queue) const {
  administer(IPP_OP_PAUSE_PRINTER, queue);
}

std::string PrivateScheduler::landed(const std::string& name) const {
  return readAll(folder_ / "out" / name);
}

std::string PrivateScheduler::errorLog() const {
  return readAll(folder_ / "log" / "error_log");
}

std::vector<QueuedJob> PrivateScheduler::settledJobs(const std::string& queue) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    cups_job_t* jobs = nullptr;
    // Asks for every job on the queue, finished ones included, not only the caller's own.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    std::vector<QueuedJob> found;
    bool settled = true;
    for (int i = 0; i < count; ++i) {
      found.push_back({jobs[i].title, jobs[i].format, jobs[i].state, sidesOf(jobs[i].id)});
      // Held or stopped jobs count as settled; only pending and processing ones cause another
      // pass, 20 ms later.
      if (jobs[i].state == IPP_JSTATE_PENDING || jobs[i].state == IPP_JSTATE_PROCESSING) {
        settled = false;
      }
    }
    cupsFreeJobs(count, jobs);
    // At the deadline the last list is returned even if a job is still unsettled, so a test never
    // waits much more than ten seconds.
    if (settled || std::chrono::steady_clock::now() > deadline) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace tabulon
