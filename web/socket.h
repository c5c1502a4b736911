// SPDX-License-Identifier: Apache-2.0
#pragma once
// TCP as the page's server needs it, over POSIX sockets or Winsock.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvane::web {

// The address cannot be listened on: in use, not this machine's, malformed.
class ListenRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using NativeSocket = std::intptr_t;  // an fd, or a Winsock SOCKET

class Socket {
 public:
  explicit Socket(NativeSocket handle);
  ~Socket();
  Socket(Socket&& other) noexcept;
  Socket& operator=(Socket&&) = delete;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // Bytes received into `buffer`, waiting at most `wait`: 0 when the peer
  // closed or the socket failed, nothing when the wait ran out.
  std::optional<std::size_t> Receive(char* buffer, std::size_t size,
                                     std::chrono::milliseconds wait);
  // False when the peer is gone, or took nothing for the send time-out.
  bool SendAll(std::string_view data);
  // Wakes a thread waiting on the socket; it reads an end from then on.
  void Shutdown();
  // Sends no more: the peer reads an end after what was sent.
  void ShutdownSend();

 private:
  NativeSocket handle_;
};

class Listener {
 public:
  // Listens on `host` (an IPv4 or IPv6 literal, or localhost) at `port`;
  // port 0 takes a free one. Throws ListenRefused.
  Listener(const std::string& host, std::uint16_t port);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  std::uint16_t Port() const { return port_; }
  // The next connection; nothing once Shutdown was called (or on a passing
  // failure, which the caller simply tries again).
  std::optional<Socket> Accept();
  void Shutdown();
  bool ShutDown() const { return shut_.load(); }

 private:
  NativeSocket handle_;
  std::uint16_t port_ = 0;
  std::atomic<bool> shut_{false};
};

}  // namespace corvane::web
