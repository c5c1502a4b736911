// SPDX-License-Identifier: Apache-2.0
#pragma once
// The address the station's page is served on, as --serve gives it:
// PORT (on 127.0.0.1 alone), HOST:PORT, or [IPv6]:PORT.
#include <cstdint>
#include <optional>
#include <string>

namespace corvane::web {

struct ServeAddress {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;  // 0: any free port
};

// Nothing when the text is not of that form.
std::optional<ServeAddress> ParseServeAddress(const std::string& text);
// As a browser takes it: http://HOST:PORT/
std::string PageUrl(const std::string& host, std::uint16_t port);

}  // namespace corvane::web
