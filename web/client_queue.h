// SPDX-License-Identifier: Apache-2.0
#pragma once
// The events waiting for one browser. The station's side only ever adds
// without waiting; a client that lets too many pile up is dropped, so that
// a slow or stuck browser costs the station nothing but this queue.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace corvane::web {

class ClientQueue {
 public:
  explicit ClientQueue(std::size_t limit) : limit_(limit) {}

  // Never blocks; false once the client has fallen behind (it is dropped).
  bool Push(std::string text);
  // Ends the client's stream: the server is stopping.
  void Close();
  // Every text queued, as one, once the first has waited `gather` for
  // others to join it (one send, one wake-up for a burst of events);
  // nothing when `wait` ran out, or the queue was dropped or closed and is
  // empty.
  std::optional<std::string> PopAll(std::chrono::milliseconds wait,
                                    std::chrono::milliseconds gather);
  bool Dropped() const;
  bool Closed() const;

 private:
  const std::size_t limit_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> texts_;
  bool dropped_ = false;
  bool closed_ = false;
};

}  // namespace corvane::web
