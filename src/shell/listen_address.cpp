/*
 * Parses the --listen and --public-url texts by hand: host and port split at the last colon,
 * brackets mark an IPv6 host, and every host character is checked against a small set before a
 * value is returned.
 */
#include "shell/listen_address.hpp"

#include <cctype>
#include <charconv>

namespace tabulon {

std::string ListenAddress::text() const {
  // Only an IPv6 host holds a colon, so it is bracketed to keep the port's colon apart: "::1" with
  // 8417 gives "[::1]:8417".
  const bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<ListenAddress> listenAddressNamed(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string host(text.substr(0, colon));
  const std::string_view portText = text.substr(colon + 1);
  // A bracketed host loses its brackets, and "[]" is refused; a host without brackets that still
  // holds a colon, such as "::1" in "::1:80", is refused.
  if (host.front() == '[') {
    if (host.size() < 3 || host.back() != ']') return std::nullopt;
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string::npos) {
    return std::nullopt;
  }
  int port = 0;
  const auto [end, error] =
      std::from_chars(portText.data(), portText.data() + portText.size(), port);
  if (error != std::errc() || end != portText.data() + portText.size() || portText.empty() ||
      port < 0 || port > 65535) {
    return std::nullopt;
  }
  for (const char c : host) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == ':' || c == '-')) {
      return std::nullopt;
    }
  }
  return ListenAddress{host, port};
}

std::optional<PublicUrl> publicUrlNamed(std::string_view text) {
  PublicUrl url;
  std::string_view rest;
  for (const std::string_view scheme : {"http", "https"}) {
    if (text.size() > scheme.size() + 3 && text.substr(0, scheme.size()) == scheme &&
        text.substr(scheme.size(), 3) == "://") {
      url.scheme = std::string(scheme);
      rest = text.substr(scheme.size() + 3);
    }
  }
  if (url.scheme.empty()) return std::nullopt;
  if (rest.ends_with('/')) rest.remove_suffix(1);
  std::string_view port;
  const std::size_t colon = rest.rfind(':');
  const std::size_t bracket = rest.rfind(']');
  std::string_view name = rest;
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    name = rest.substr(0, colon);
    port = rest.substr(colon + 1);
    int number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (port.empty() || error != std::errc() || end != port.data() + port.size() || number < 1 ||
        number > 65535) {
      return std::nullopt;
    }
    if ((url.scheme == "http" && number == 80) || (url.scheme == "https" && number == 443)) {
      port = {};
    }
  }
  if (name.empty()) return std::nullopt;
  for (const char c : name) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '[' ||
          c == ']' || c == ':')) {
      return std::nullopt;
    }
    url.host.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  if (!port.empty()) url.host += ":" + std::string(port);
  return url;
}

}  // namespace tabulon
