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
    Value* value = Find(Key(handle));
    if (value == nullptr) return false;
    use(*value);
    return true;
  }
  template <typename Use>
  bool With(Handle handle, Use&& use) const {
    std::lock_guard lock(mutex_);
    const Value* value = Find(Key(handle));
    if (value == nullptr) return false;
    use(*value);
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
    if (&it->second == recent_) recent_ = nullptr;
    entries_.erase(it);
    return taken;
  }
  std::optional<Value> Take(Handle handle) {
    return Take(handle, [](const Value&) {});
  }

 private:
  static std::uintptr_t Key(Handle handle) { return reinterpret_cast<std::uintptr_t>(handle); }

  // Called under the lock. The handle found last is remembered: a flash
  // makes hundreds of thousands of transfers on one handle in a row. An
  // element's address stays valid until it is erased, rehashing included.
  Value* Find(std::uintptr_t key) const {
    if (recent_ != nullptr && key == recentKey_) return recent_;
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    recentKey_ = key;
    // Only the const With hands it out as const.
    recent_ = const_cast<Value*>(&it->second);
    return recent_;
  }

  mutable std::mutex mutex_;
  std::uintptr_t lastIssued_ = 0;
  std::unordered_map<std::uintptr_t, Value> entries_;
  mutable std::uintptr_t recentKey_ = 0;
  mutable Value* recent_ = nullptr;
};

}  // namespace corvane::kit
