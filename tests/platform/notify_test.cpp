// SPDX-License-Identifier: Apache-2.0
#include "platform/notify.h"

#include <gtest/gtest.h>

#include <thread>

namespace corvane {
namespace {

using notify::Message;
using notify::WM_DEVICE_ARRIVED;
using notify::WM_DEVICE_REMOVED;

constexpr int kWaitMs = 5000;

TEST(NotifyTest, PostsReachARegisteredQueueInOrder) {
  notify::MessageQueue queue;
  notify::ScopedWindow window(queue);
  // The last message carries the largest 32-bit value, which has to come back unchanged.
  const Message sent[] = {
      {WM_DEVICE_ARRIVED, 7, 0}, {WM_DEVICE_REMOVED, 7, 0}, {WM_DEVICE_ARRIVED, 0xFFFFFFFFu, 0}};
  for (const Message& m : sent) {
    EXPECT_TRUE(notify::PostMessage(window.handle(), m.message, m.wParam, m.lParam));
  }
  for (const Message& m : sent) EXPECT_EQ(queue.TryTake(), m);
  // Three posts and three takes leave the queue empty, so nothing was delivered twice.
  EXPECT_EQ(queue.TryTake(), std::nullopt);
}

TEST(NotifyTest, PostsToAGoneOrUnknownWindowDeliverNothing) {
  notify::MessageQueue queue;
  const notify::WindowHandle handle = notify::RegisterWindow(queue);
  notify::UnregisterWindow(handle);
  EXPECT_FALSE(notify::PostMessage(handle, WM_DEVICE_ARRIVED, 1, 0));
  EXPECT_FALSE(notify::PostMessage(0, WM_DEVICE_ARRIVED, 1, 0));
  EXPECT_EQ(queue.TryTake(), std::nullopt);

  // The same queue is registered again under a new handle. A post to the old handle must still
  // fail, even though its former queue is reachable once more.
  notify::ScopedWindow again(queue);
  EXPECT_NE(again.handle(), handle) << "handles are never reused";
  EXPECT_FALSE(notify::PostMessage(handle, WM_DEVICE_ARRIVED, 1, 0));
  EXPECT_EQ(queue.TryTake(), std::nullopt);
}

TEST(NotifyTest, PostFromAnotherThreadIsTakenOnTheReceiversThread) {
  notify::MessageQueue queue;
  notify::ScopedWindow window(queue);
  // The post may land before or after Take begins, and both orders must yield the message. The
  // thread refers to window, so it is joined before window goes out of scope.
  std::thread poster(
      [&] { EXPECT_TRUE(notify::PostMessage(window.handle(), WM_DEVICE_REMOVED, 42, 0)); });
  EXPECT_EQ(queue.Take(kWaitMs), (Message{WM_DEVICE_REMOVED, 42, 0}));
  poster.join();
}

}  // namespace
}  // namespace corvane
