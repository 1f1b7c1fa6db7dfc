/*
 * Runs a loopback TCP listener on a port the kernel picks, with one background thread that accepts
 * connections one at a time and answers each in the manner fixed at construction. The constructor
 * opens the socket and a stop pipe before it starts the thread. The destructor writes to the pipe
 * and joins the thread, and only then closes the connections held in open_, so only one thread
 * uses open_ at any moment. connections_ is atomic because tests read it while the thread counts.
 */
#include "misbehaving_service.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>

namespace tabulon {
namespace {

// Reads a request's head (up to its blank line), waiting at most two seconds for it.
void readHead(int client) {
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    pollfd in{client, POLLIN, 0};
    // A silent or slow client ends the read after 2000 ms, and a closed or failed socket ends it
    // at once; what was read is dropped either way.
    if (::poll(&in, 1, 2000) <= 0) return;
    const ssize_t got = ::read(client, buffer, sizeof buffer);
    if (got <= 0) return;
    head.append(buffer, static_cast<std::size_t>(got));
  }
}

void writeAll(int client, std::string_view text) {
  while (!text.empty()) {
    // MSG_NOSIGNAL makes a send to a peer that has closed return an error instead of raising
    // SIGPIPE in the test process; partial sends loop on what is left.
    const ssize_t put = ::send(client, text.data(), text.size(), MSG_NOSIGNAL);
    if (put <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace

MisbehavingService::MisbehavingService(Manner manner) : manner_(manner) {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // sin_port stays zero so the kernel binds a free port; getsockname then reads the chosen port
  // back into address.
  socklen_t size = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
      ::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot listen on loopback");
  }
  port_ = ntohs(address.sin_port);
  // The thread starts last, once every descriptor it uses exists.
  thread_ = std::thread([this] { serve(); });
}

MisbehavingService::~MisbehavingService() {
  const char stop = 's';
  (void)!::write(stopPipe_[1], &stop, 1);
  thread_.join();
  for (int client : open_) ::close(client);
  ::close(listener_);
  ::close(stopPipe_[0]);
  ::close(stopPipe_[1]);
}

std::string MisbehavingService::address() const {
  return "127.0.0.1:" + std::to_string(port_);
}

void MisbehavingService::serve() {
  for (;;) {
    pollfd waits[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    // A failed poll, such as one cut short by a signal, is simply retried.
    if (::poll(waits, 2, -1) < 0) continue;
    // The stop is checked before accept, so a pending connection never delays shutdown.
    if (waits[1].revents != 0) return;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ++connections_;
    answer(client);
  }
}

void MisbehavingService::answer(int client) {
  switch (manner_) {
    case Manner::Silent:
      // Held open and never answered, until the service ends.
      open_.push_back(client);
      return;
    case Manner::HangsUp:
      break;
    case Manner::Garbage:
    case Manner::GarbageHeldOpen:
      // The request head is read first, so the client has finished sending before the reply
      // arrives.
      readHead(client);
      if (manner_ == Manner::GarbageHeldOpen) {
        // Another protocol's greeting, and then the wait for a word in that protocol.
        writeAll(client, "SSH-2.0-OpenSSH_9.2p1\r\n");
        open_.push_back(client);
        return;
      }
      writeAll(client, "\x01\x02 200 OK?\r\nnot a header\r\n\r\n");
      break;
    case Manner::ServerError:
      readHead(client);
      writeAll(client,
               "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n"
               "Connection: close\r\n\r\n");
      break;
  }
  ::close(client);
}

}  // namespace tabulon
