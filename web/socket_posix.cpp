// SPDX-License-Identifier: Apache-2.0
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "web/socket.h"

namespace corvane::web {
namespace {

// A browser that takes nothing for this long is given up.
constexpr int kSendTimeoutSeconds = 10;

int Fd(NativeSocket handle) {
  return static_cast<int>(handle);
}

std::uint16_t BoundPort(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  if (address.ss_family == AF_INET6) {
    return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
  }
  return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

int ListeningSocket(const addrinfo& address) {
  const int fd = socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
  if (fd < 0) return -1;
  // A restarted station may take its port back at once.
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(fd, address.ai_addr, address.ai_addrlen) != 0 || listen(fd, 64) != 0) {
    const int error = errno;
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

}  // namespace

Socket::Socket(NativeSocket handle) : handle_(handle) {
  const timeval timeout{kSendTimeoutSeconds, 0};
  setsockopt(Fd(handle_), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

Socket::~Socket() {
  if (handle_ >= 0) close(Fd(handle_));
}

Socket::Socket(Socket&& other) noexcept : handle_(other.handle_) {
  other.handle_ = -1;
}

std::optional<std::size_t> Socket::Receive(char* buffer, std::size_t size,
                                           std::chrono::milliseconds wait) {
  pollfd ready{Fd(handle_), POLLIN, 0};
  const int polled = poll(&ready, 1, static_cast<int>(wait.count()));
  if (polled == 0) return std::nullopt;
  if (polled < 0) return errno == EINTR ? std::nullopt : std::optional<std::size_t>(0);
  const ssize_t got = recv(Fd(handle_), buffer, size, 0);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

bool Socket::SendAll(std::string_view data) {
  while (!data.empty()) {
    const ssize_t sent = send(Fd(handle_), data.data(), data.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

void Socket::Shutdown() {
  shutdown(Fd(handle_), SHUT_RDWR);
}

void Socket::ShutdownSend() {
  shutdown(Fd(handle_), SHUT_WR);
}

Listener::Listener(const std::string& host, std::uint16_t port) : handle_(-1) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int error = getaddrinfo(host.c_str(), service.c_str(), &hints, &found)) {
    throw ListenRefused(std::string("no such address: ") + gai_strerror(error));
  }
  int fd = -1;
  int error = 0;
  for (const addrinfo* address = found; address && fd < 0; address = address->ai_next) {
    fd = ListeningSocket(*address);
    if (fd < 0) error = errno;
  }
  freeaddrinfo(found);
  if (fd < 0) {
    throw ListenRefused(error == EADDRINUSE ? "the port is in use by another program"
                                            : std::strerror(error));
  }
  handle_ = fd;
  port_ = BoundPort(fd);
}

Listener::~Listener() {
  if (handle_ >= 0) close(Fd(handle_));
}

std::optional<Socket> Listener::Accept() {
  const int fd = accept4(Fd(handle_), nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0 || shut_) {
    if (fd >= 0) close(fd);
    return std::nullopt;
  }
  return Socket(fd);
}

void Listener::Shutdown() {
  shut_ = true;
  shutdown(Fd(handle_), SHUT_RDWR);
}

}  // namespace corvane::web
