// SPDX-License-Identifier: Apache-2.0
#include "platform/notify.h"

#include <chrono>
#include <map>

namespace corvane::notify {
namespace {

// Delivers posted messages through a registry that maps each handle to its receiver. Posting to a
// MessageQueue takes the registry lock and then the queue's own, so code that holds a queue's lock
// must not post, register or unregister. Taking a message needs the queue's lock alone, so a
// waiting reader does not hold up the registry.
std::mutex& RegistryMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<WindowHandle, Receiver*>& Windows() {
  static std::map<WindowHandle, Receiver*> windows;
  return windows;
}
WindowHandle nextHandle = 1;

}  // namespace

WindowHandle RegisterWindow(Receiver& receiver) {
  std::lock_guard lock(RegistryMutex());
  const WindowHandle handle = nextHandle++;
  Windows()[handle] = &receiver;
  return handle;
}

void UnregisterWindow(WindowHandle window) {
  std::lock_guard lock(RegistryMutex());
  Windows().erase(window);
}

bool PostMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                 std::intptr_t lParam) {
  // The registry lock is held while the receiver queues, so unregistering
  // waits for a post in progress and nothing reaches a destroyed receiver.
  std::lock_guard lock(RegistryMutex());
  const auto found = Windows().find(window);
  if (found == Windows().end()) return false;
  found->second->Enqueue(Message{message, wParam, lParam});
  return true;
}

void MessageQueue::Enqueue(const Message& message) {
  {
    std::lock_guard lock(mutex_);
    messages_.push_back(message);
  }
  // Notified after the lock is released, so a woken reader does not run straight into a held
  // mutex.
  arrived_.notify_all();
}

std::optional<Message> MessageQueue::TryTake() {
  return Take(0);
}

std::optional<Message> MessageQueue::Take(int timeoutMs) {
  std::unique_lock lock(mutex_);
  // The condition is tested before any waiting, so a timeout of 0 still returns a message already
  // queued.
  if (!arrived_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [this] { return !messages_.empty(); }))
    return std::nullopt;
  Message message = messages_.front();
  messages_.pop_front();
  return message;
}

}  // namespace corvane::notify
