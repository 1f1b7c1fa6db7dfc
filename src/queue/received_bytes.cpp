#include "queue/received_bytes.hpp"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>

namespace tabulon {

std::uint64_t bytesReceivedOn(int socket) {
  tcp_info info{};
  socklen_t size = sizeof info;
  // A kernel older than the count gives a shorter record.
  if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
      size < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received) {
    return 0;
  }
  return info.tcpi_bytes_received;
}

}  // namespace tabulon
