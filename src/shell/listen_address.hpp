#pragma once
// Where `tabulon serve` listens, as --listen names it: "127.0.0.1:8417", "0.0.0.0:80",
// "[::1]:8417". Read at the command line, so a bad address is refused before the server
// program is started.

#include <optional>
#include <string>
#include <string_view>

namespace tabulon {

struct ListenAddress {
  std::string host = "127.0.0.1";
  int port = 8417;
  std::string text() const;  // "127.0.0.1:8417", "[::1]:8417"
};

// The address, or nothing for anything that is not ADDRESS:PORT with a port 0 to 65535.
std::optional<ListenAddress> listenAddressNamed(std::string_view text);

}  // namespace tabulon
