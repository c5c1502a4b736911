// SPDX-License-Identifier: Apache-2.0
#pragma once
// Handles that are keys, never pointers to follow: every use looks the handle
// up under the table's lock, so one that was never issued or has been taken
// out is simply not found. Issued values count up and are never reused.
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace corvane::kit {

template <typename Handle, typename Value>
class HandleTable {
 public:
  // Stores `value` under a new handle.
  Handle Issue(Value value) {
    std::lock_guard lock(mutex_);
    const std::uintptr_t key = ++lastIssued_;
    entries_.emplace(key, std::move(value));
    return reinterpret_cast<Handle>(key);
  }

  // Stores `value` under a handle the caller made (an address it hands out).
  void Keep(Handle handle, Value value) {
    std::lock_guard lock(mutex_);
    entries_.emplace(Key(handle), std::move(value));
  }

  // Runs use(value) under the lock; false when the handle is not live.
  template <typename Use>
  bool With(Handle handle, Use&& use) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(Key(handle));
    if (it == entries_.end()) return false;
    use(it->second);
    return true;
  }
  template <typename Use>
  bool With(Handle handle, Use&& use) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(Key(handle));
    if (it == entries_.end()) return false;
    use(std::as_const(it->second));
    return true;
  }

  // Takes the value out, so that only one caller gets it. `last` sees it
  // first, still under the lock, ordered against every With on the handle.
  template <typename Last>
  std::optional<Value> Take(Handle handle, Last&& last) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(Key(handle));
    if (it == entries_.end()) return std::nullopt;
    last(it->second);
    std::optional<Value> taken(std::move(it->second));
    entries_.erase(it);
    return taken;
  }
  std::optional<Value> Take(Handle handle) {
    return Take(handle, [](const Value&) {});
  }

 private:
  static std::uintptr_t Key(Handle handle) { return reinterpret_cast<std::uintptr_t>(handle); }

  mutable std::mutex mutex_;
  std::uintptr_t lastIssued_ = 0;
  std::unordered_map<std::uintptr_t, Value> entries_;
};

}  // namespace corvane::kit
