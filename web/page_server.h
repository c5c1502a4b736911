// SPDX-License-Identifier: Apache-2.0
#pragma once
// The station's page over HTTP: the page itself, /status.json (the board's
// snapshot) and /events (the station's events as Server-Sent Events). It
// listens from construction (so that an address it cannot have is refused
// before any camera is touched) and serves on threads of its own until it
// is destroyed. Read-only: nothing it answers changes the station. Its end
// lets each browser's last events leave, waiting at most a second for them.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "web/socket.h"
#include "web/station_feed.h"

namespace corvane::web {

struct ServeLimits {
  // The request line and headers must be in within this time...
  std::chrono::milliseconds headerTimeout{10'000};
  // ... and this size.
  std::size_t headerBytes = 8192;
  // Connections at once; more are answered 503.
  std::size_t connections = 128;
  // An idle event stream gets a comment this often, so that a dead peer is noticed.
  std::chrono::milliseconds keepAlive{15'000};
  // Events that come within this time of each other go out in one send:
  // what a browser costs the station is then per burst, not per event.
  std::chrono::milliseconds gather{250};
};

class PageServer {
 public:
  // Throws ListenRefused.
  PageServer(StationFeed& feed, const std::string& host, std::uint16_t port,
             ServeLimits limits = {});
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  std::uint16_t Port() const { return listener_.Port(); }

 private:
  struct Connection {
    Socket socket;
    std::thread thread;
    bool answered = false;  // all sent; the peer may still be closing its side
    bool done = false;
  };

  void AcceptLoop();
  void Start(Socket socket);
  void Serve(Connection& connection);
  void ReapLocked();
  std::size_t OpenLocked() const;
  bool AllAnsweredLocked() const;

  StationFeed& feed_;
  const ServeLimits limits_;
  Listener listener_;
  std::mutex mutex_;
  std::list<Connection> connections_;
  std::condition_variable answered_;
  std::thread acceptor_;
};

}  // namespace corvane::web
