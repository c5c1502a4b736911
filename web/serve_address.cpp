// SPDX-License-Identifier: Apache-2.0
#include "web/serve_address.h"

#include <charconv>

namespace corvane::web {
namespace {

std::optional<std::uint16_t> PortOf(const std::string& text) {
  std::uint16_t port = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, port);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return port;
}

}  // namespace

std::optional<ServeAddress> ParseServeAddress(const std::string& text) {
  ServeAddress address;
  std::string port = text;
  if (text.rfind('[', 0) == 0) {
    const std::size_t close = text.find("]:");
    if (close == std::string::npos || close == 1) return std::nullopt;
    address.host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else if (const std::size_t colon = text.find(':'); colon != std::string::npos) {
    if (colon == 0 || text.find(':', colon + 1) != std::string::npos) return std::nullopt;
    address.host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  const auto number = PortOf(port);
  if (!number) return std::nullopt;
  address.port = *number;
  return address;
}

std::string PageUrl(const std::string& host, std::uint16_t port) {
  const bool ipv6 = host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
}

}  // namespace corvane::web
