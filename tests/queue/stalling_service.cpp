// A print service for the process-level fault tests: it listens on loopback, passes its
// first connections through to a real scheduler (so that the check made at start-up finds
// the queue), and holds every later connection open without ever answering.
//   stalling_service FOLDER SCHEDULER_SOCKET PASSED OWNER_PID
// It writes its port to FOLDER/port, touches FOLDER/stalled when it holds a connection,
// and ends with a signal or once the process OWNER_PID has gone.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

int connectTo(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s FOLDER SCHEDULER_SOCKET PASSED OWNER_PID\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::string scheduler = argv[2];
  int passLeft = std::atoi(argv[3]);
  const pid_t owner = static_cast<pid_t>(std::atol(argv[4]));
  ::signal(SIGPIPE, SIG_IGN);

  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener, 16) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    std::perror("listen");
    return 1;
  }
  std::ofstream(folder + "/port.part") << ntohs(address.sin_port) << "\n";
  std::rename((folder + "/port.part").c_str(), (folder + "/port").c_str());

  // Pairs of descriptors passed through to each other; held connections are only kept.
  std::vector<std::pair<int, int>> passed;
  std::vector<int> held;
  while (::kill(owner, 0) == 0) {
    std::vector<pollfd> waits{{listener, POLLIN, 0}};
    for (const auto& [client, server] : passed) {
      waits.push_back({client, POLLIN, 0});
      waits.push_back({server, POLLIN, 0});
    }
    if (::poll(waits.data(), waits.size(), 500) <= 0) continue;
    if (waits[0].revents != 0) {
      const int client = ::accept(listener, nullptr, nullptr);
      if (client >= 0 && passLeft > 0) {
        --passLeft;
        const int server = connectTo(scheduler);
        if (server >= 0)
          passed.emplace_back(client, server);
        else
          ::close(client);
      } else if (client >= 0) {
        held.push_back(client);
        std::ofstream(folder + "/stalled") << held.size() << "\n";
      }
    }
    // Bytes go across each pair that was waited on (not one accepted just now); a pair ends
    // when either side does.
    const std::size_t waitedPairs = (waits.size() - 1) / 2;
    for (std::size_t i = 0; i < waitedPairs; ++i) {
      for (int side = 0; side < 2; ++side) {
        const pollfd& wait = waits[1 + 2 * i + side];
        if (wait.revents == 0) continue;
        const int to = side == 0 ? passed[i].second : passed[i].first;
        char buffer[65536];
        const ssize_t got = ::read(wait.fd, buffer, sizeof buffer);
        if (got <= 0 || ::write(to, buffer, static_cast<std::size_t>(got)) != got) {
          ::close(passed[i].first);
          ::close(passed[i].second);
          passed[i] = {-1, -1};
          break;
        }
      }
    }
    std::erase_if(passed, [](const auto& pair) { return pair.first < 0; });
  }
  return 0;
}
