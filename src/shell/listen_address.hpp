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

// The address teachers open when a reverse proxy stands in front of the server, as
// --public-url names it: "https://sheets.school.example/", "http://10.0.0.5:8080".
struct PublicUrl {
  std::string scheme;  // "http" or "https"
  std::string host;    // as a browser sends it in Host: lower case, the port only when not
                       // the scheme's own ("sheets.school.example", "10.0.0.5:8080")
  std::string origin() const { return scheme + "://" + host; }  // as a browser's Origin
  std::string text() const { return origin() + "/"; }
};

// The address, or nothing for anything that is not http:// or https://, a host name and
// an optional port, and at most a "/" after them.
std::optional<PublicUrl> publicUrlNamed(std::string_view text);

}  // namespace tabulon
