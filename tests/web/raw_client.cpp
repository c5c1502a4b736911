// SPDX-License-Identifier: Apache-2.0
#include "raw_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace corvane::web::test {

RawClient::RawClient(std::uint16_t port, bool smallBuffer) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
  if (smallBuffer) {
    const int size = 4096;
    // Set before connect, because the handshake already settles the receive window's scale.
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot connect to the page's server");
  }
}

RawClient::~RawClient() {
  close(fd_);
}

bool RawClient::Send(const std::string& bytes) {
  // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
  // would kill the test program.
  return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

bool RawClient::ReadSome() {
  pollfd ready{fd_, POLLIN, 0};
  if (poll(&ready, 1, 60'000) <= 0) return false;
  char buffer[4096];
  const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
  if (got <= 0) return false;
  received_.append(buffer, static_cast<std::size_t>(got));
  return true;
}

bool RawClient::Answered() const {
  pollfd ready{fd_, POLLIN, 0};
  return poll(&ready, 1, 0) > 0;
}

std::string RawClient::ReadToClose() {
  while (ReadSome()) {
  }
  return received_;
}

bool RawClient::ReadUntil(const std::string& text) {
  // Each search starts where the last could not have matched, and after the
  // last text found: a long stream is not searched again from its start.
  for (;;) {
    const std::size_t found = received_.find(text, searchFrom_);
    if (found != std::string::npos) {
      searchFrom_ = found + text.size();
      return true;
    }
    // The text may be split between two reads, so its length is kept back: with 100 bytes received
    // and a text of 6, the next search starts at 94. The inner min keeps the unsigned difference
    // from wrapping.
    searchFrom_ = std::max(searchFrom_, received_.size() - std::min(received_.size(), text.size()));
    if (!ReadSome()) return false;
  }
}

}  // namespace corvane::web::test
