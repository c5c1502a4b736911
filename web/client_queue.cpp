// SPDX-License-Identifier: Apache-2.0
#include "web/client_queue.h"

namespace corvane::web {

bool ClientQueue::Push(std::string text) {
  bool kept = false;
  {
    std::lock_guard lock(mutex_);
    if (dropped_ || closed_) return false;
    kept = texts_.size() < limit_;
    if (kept) {
      texts_.push_back(std::move(text));
    } else {
      dropped_ = true;
      texts_.clear();  // the page catches up from a snapshot when it reconnects
    }
  }
  changed_.notify_one();
  return kept;
}

void ClientQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_one();
}

std::optional<std::string> ClientQueue::Pop(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, wait, [this] { return !texts_.empty() || dropped_ || closed_; });
  if (texts_.empty()) return std::nullopt;
  std::string text = std::move(texts_.front());
  texts_.pop_front();
  return text;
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
