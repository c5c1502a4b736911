// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the station's events go for its page: each is kept in the board
// and handed to every browser following /events. Publishing never waits
// for a browser (see ClientQueue). Safe from every thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "web/client_queue.h"
#include "web/station_board.h"

namespace corvane::web {

class StationFeed {
 public:
  // `queueLimit`: how many events a browser may fall behind before it is dropped.
  StationFeed(PageImage image, std::vector<std::string> ports, std::size_t queueLimit = 1024);

  // The event that ends the runs (`stopped`, flash --all's `summary`) is
  // followed by an `ended` event that holds the last snapshot: the server
  // stops with the command, so a page cannot ask for it after.
  void Publish(const nlohmann::json& event);
  // A new follower; its queue starts with the stream's retry time.
  std::shared_ptr<ClientQueue> Follow();
  // The browser went away.
  void Unfollow(const std::shared_ptr<ClientQueue>& queue);
  // The board, with the number of the last event it holds as `sequence`:
  // an event whose id is not above it is in the snapshot already.
  nlohmann::json Snapshot() const;
  // Ends every follower's stream; later ones end at once.
  void Close();
  std::uint64_t DroppedCount() const;

 private:
  void PushLocked(const nlohmann::json& event);
  nlohmann::json SnapshotLocked() const;

  const std::size_t queueLimit_;
  mutable std::mutex mutex_;
  StationBoard board_;
  std::uint64_t sequence_ = 0;
  std::uint64_t dropped_ = 0;
  bool closed_ = false;
  std::vector<std::shared_ptr<ClientQueue>> followers_;
};

// An event as one Server-Sent Events message.
std::string EventMessage(std::uint64_t id, const nlohmann::json& event);

}  // namespace corvane::web
