#pragma once
// A print service on loopback that misbehaves in one chosen way, for as long as the object
// lives: it accepts connections on 127.0.0.1 and then never answers, hangs up at once,
// answers with bytes that are not HTTP (then hangs up, or holds the connection open), or
// answers every request with HTTP 500. Its thread
// and every connection end with it.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tabulon {

class MisbehavingService {
 public:
  enum class Manner { Silent, HangsUp, Garbage, GarbageHeldOpen, ServerError };

  explicit MisbehavingService(Manner manner);
  ~MisbehavingService();
  MisbehavingService(const MisbehavingService&) = delete;
  MisbehavingService& operator=(const MisbehavingService&) = delete;

  // "127.0.0.1:PORT", for CUPS_SERVER.
  std::string address() const;
  int connections() const { return connections_; }

 private:
  void serve();
  void answer(int client);

  Manner manner_;
  int listener_ = -1;
  int stopPipe_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<int> connections_{0};
  std::vector<int> open_;
  std::thread thread_;
};

}  // namespace tabulon
