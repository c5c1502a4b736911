// SPDX-License-Identifier: Apache-2.0
#pragma once
// Posted notifications: a window registers a receiver and gets a handle; a
// post hands the message to the receiver's queue and returns at once. The
// receiver handles it later on its own thread, never on the poster's. A post
// to a handle whose window is gone does nothing.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace corvane::notify {

using WindowHandle = std::uintptr_t;  // 0: no window
inline constexpr std::uint32_t WM_DEVICE_ARRIVED = 0x8001;
inline constexpr std::uint32_t WM_DEVICE_REMOVED = 0x8002;

struct Message {
  std::uint32_t message;
  std::uintptr_t wParam;
  std::intptr_t lParam;
  friend bool operator==(const Message&, const Message&) = default;
};

class Receiver {
 public:
  virtual ~Receiver() = default;
  // Called on the poster's thread: must only queue the message, never block
  // on the receiver's work nor handle it.
  virtual void Enqueue(const Message& message) = 0;
};

// Handles are never reused.
WindowHandle RegisterWindow(Receiver& receiver);
// Once it returns, no Enqueue runs or starts on that receiver.
void UnregisterWindow(WindowHandle window);
// True when the message reached a registered window's queue.
bool PostMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                 std::intptr_t lParam);

// A receiver that its owner drains: the message loop of a program without a
// window toolkit, and the recording receiver of tests.
class MessageQueue : public Receiver {
 public:
  void Enqueue(const Message& message) override;
  // The oldest message, or nothing when none is waiting.
  std::optional<Message> TryTake();
  // Waits up to `timeoutMs` of real time for a message.
  std::optional<Message> Take(int timeoutMs);

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Message> messages_;
};

// Registers a receiver for one scope.
class ScopedWindow {
 public:
  explicit ScopedWindow(Receiver& receiver) : handle_(RegisterWindow(receiver)) {}
  ~ScopedWindow() { UnregisterWindow(handle_); }
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;
  WindowHandle handle() const { return handle_; }

 private:
  WindowHandle handle_;
};

}  // namespace corvane::notify
