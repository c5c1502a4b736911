// SPDX-License-Identifier: Apache-2.0
#include "web/client_queue.h"

namespace corvane::web {

bool ClientQueue::Push(std::string text) {
  bool kept = false;
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    if (dropped_ || closed_) return false;
    kept = texts_.size() < limit_;
    first = texts_.empty();
    if (kept) {
      texts_.push_back(std::move(text));
    } else {
      dropped_ = true;
      texts_.clear();  // the page catches up from a snapshot when it reconnects
    }
  }
  // The reader waits for the first text alone; the others join it unasked.
  if (first || !kept) changed_.notify_one();
  return kept;
}

void ClientQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_one();
}

std::optional<std::string> ClientQueue::PopAll(std::chrono::milliseconds wait,
                                               std::chrono::milliseconds gather) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, wait, [this] { return !texts_.empty() || dropped_ || closed_; });
  if (texts_.empty()) return std::nullopt;
  changed_.wait_for(lock, gather, [this] { return dropped_ || closed_; });
  if (texts_.empty()) return std::nullopt;  // dropped while gathering
  std::string all;
  for (const std::string& text : texts_) all += text;
  texts_.clear();
  return all;
}

bool ClientQueue::Dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

bool ClientQueue::Closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace corvane::web
