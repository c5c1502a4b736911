// SPDX-License-Identifier: Apache-2.0
#include "web/station_feed.h"

#include <algorithm>

namespace corvane::web {

// How long a browser waits before it reconnects after losing the stream.
constexpr const char* kRetry = "retry: 2000\n\n";

std::string EventMessage(std::uint64_t id, const nlohmann::json& event) {
  return "id: " + std::to_string(id) +
         "\ndata: " + event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n\n";
}

StationFeed::StationFeed(PageImage image, std::vector<std::string> ports, std::size_t queueLimit)
    : queueLimit_(queueLimit), board_(std::move(image), std::move(ports), Clock::now()) {}

void StationFeed::Publish(const nlohmann::json& event) {
  std::lock_guard lock(mutex_);
  const bool endedBefore = board_.Ended();
  board_.Apply(event, Clock::now());
  PushLocked(event);
  if (!endedBefore && board_.Ended())
    PushLocked({{"event", "ended"}, {"status", SnapshotLocked()}});
}

void StationFeed::PushLocked(const nlohmann::json& event) {
  const std::string message = EventMessage(++sequence_, event);
  const auto behind =
      std::remove_if(followers_.begin(), followers_.end(),
                     [&message](const auto& queue) { return !queue->Push(message); });
  dropped_ += static_cast<std::uint64_t>(followers_.end() - behind);
  followers_.erase(behind, followers_.end());
}

std::shared_ptr<ClientQueue> StationFeed::Follow() {
  auto queue = std::make_shared<ClientQueue>(queueLimit_);
  queue->Push(kRetry);
  std::lock_guard lock(mutex_);
  if (closed_) {
    queue->Close();
  } else {
    followers_.push_back(queue);
  }
  return queue;
}

void StationFeed::Unfollow(const std::shared_ptr<ClientQueue>& queue) {
  std::lock_guard lock(mutex_);
  std::erase(followers_, queue);
}

nlohmann::json StationFeed::Snapshot() const {
  std::lock_guard lock(mutex_);
  return SnapshotLocked();
}

nlohmann::json StationFeed::SnapshotLocked() const {
  nlohmann::json snapshot = board_.Snapshot(Clock::now());
  snapshot["sequence"] = sequence_;
  return snapshot;
}

void StationFeed::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  for (const auto& queue : followers_) queue->Close();
  followers_.clear();
}

std::uint64_t StationFeed::DroppedCount() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

}  // namespace corvane::web
