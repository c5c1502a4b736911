// SPDX-License-Identifier: Apache-2.0
#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>

#include "web/socket.h"

namespace corvane::web {
namespace {

// A browser that takes nothing for this long is given up.
constexpr DWORD kSendTimeoutMs = 10'000;

SOCKET Handle(NativeSocket handle) {
  return static_cast<SOCKET>(handle);
}

// Winsock is started once, by the first socket, for the program's life.
void StartWinsock() {
  static std::once_flag started;
  std::call_once(started, [] {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  });
}

std::uint16_t BoundPort(SOCKET handle) {
  sockaddr_storage address{};
  int length = sizeof address;
  if (getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
  if (address.ss_family == AF_INET6) {
    return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
  }
  return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

SOCKET ListeningSocket(const addrinfo& address, int& error) {
  const SOCKET handle = socket(address.ai_family, address.ai_socktype, address.ai_protocol);
  if (handle == INVALID_SOCKET) {
    error = WSAGetLastError();
    return INVALID_SOCKET;
  }
  // Another program on the port is refused, as on POSIX.
  const BOOL on = TRUE;
  setsockopt(handle, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on),
             sizeof on);
  if (bind(handle, address.ai_addr, static_cast<int>(address.ai_addrlen)) != 0 ||
      listen(handle, 64) != 0) {
    error = WSAGetLastError();
    closesocket(handle);
    return INVALID_SOCKET;
  }
  return handle;
}

}  // namespace

Socket::Socket(NativeSocket handle) : handle_(handle) {
  const DWORD timeout = kSendTimeoutMs;
  setsockopt(Handle(handle_), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout),
             sizeof timeout);
}

Socket::~Socket() {
  if (Handle(handle_) != INVALID_SOCKET) closesocket(Handle(handle_));
}

Socket::Socket(Socket&& other) noexcept : handle_(other.handle_) {
  other.handle_ = static_cast<NativeSocket>(INVALID_SOCKET);
}

std::optional<std::size_t> Socket::Receive(char* buffer, std::size_t size,
                                           std::chrono::milliseconds wait) {
  WSAPOLLFD ready{Handle(handle_), POLLRDNORM, 0};
  const int polled = WSAPoll(&ready, 1, static_cast<INT>(wait.count()));
  if (polled == 0) return std::nullopt;
  if (polled < 0) return 0;
  const int got = recv(Handle(handle_), buffer, static_cast<int>(size), 0);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

bool Socket::SendAll(std::string_view data) {
  while (!data.empty()) {
    const int sent = send(Handle(handle_), data.data(), static_cast<int>(data.size()), 0);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

void Socket::Shutdown() {
  shutdown(Handle(handle_), SD_BOTH);
}

void Socket::ShutdownSend() {
  shutdown(Handle(handle_), SD_SEND);
}

Listener::Listener(const std::string& host, std::uint16_t port)
    : handle_(static_cast<NativeSocket>(INVALID_SOCKET)) {
  StartWinsock();
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) {
    throw ListenRefused("no such address");
  }
  SOCKET handle = INVALID_SOCKET;
  int error = 0;
  for (const addrinfo* address = found; address && handle == INVALID_SOCKET;
       address = address->ai_next) {
    handle = ListeningSocket(*address, error);
  }
  freeaddrinfo(found);
  if (handle == INVALID_SOCKET) {
    throw ListenRefused(error == WSAEADDRINUSE || error == WSAEACCES
                            ? "the port is in use by another program"
                            : "Winsock error " + std::to_string(error));
  }
  handle_ = static_cast<NativeSocket>(handle);
  port_ = BoundPort(handle);
}

Listener::~Listener() {
  if (!shut_) closesocket(Handle(handle_));
}

std::optional<Socket> Listener::Accept() {
  const SOCKET handle = accept(Handle(handle_), nullptr, nullptr);
  if (handle == INVALID_SOCKET || shut_) {
    if (handle != INVALID_SOCKET) closesocket(handle);
    return std::nullopt;
  }
  return Socket(static_cast<NativeSocket>(handle));
}

// Closing the socket is what wakes a thread in accept() on Windows.
void Listener::Shutdown() {
  shut_ = true;
  closesocket(Handle(handle_));
}

}  // namespace corvane::web
