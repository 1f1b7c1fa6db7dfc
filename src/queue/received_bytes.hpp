#pragma once
// How many bytes a TCP connection has brought in so far, as the kernel counts them; 0 for
// any other socket. Apart from the rest of the queue code because the kernel's header for it
// clashes with the C library's, which libcups includes.

#include <cstdint>

namespace tabulon {

std::uint64_t bytesReceivedOn(int socket);

}  // namespace tabulon
