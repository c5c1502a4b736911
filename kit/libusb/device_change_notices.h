// SPDX-License-Identifier: Apache-2.0
#pragma once
// The system's word that a USB device has come or gone, where libusb has no
// hot-plug of its own to say so (Windows). A notice carries no device: it
// only tells the bus's watcher to list the devices now instead of at its
// next interval.
#include <functional>
#include <memory>

namespace corvane::kit {

class DeviceChangeNotices {
 public:
  using Changed = std::function<void()>;

  virtual ~DeviceChangeNotices() = default;
  // Calls `changed` on a thread of its own for every notice, until Stop.
  // False when the system gives no notices: then nothing is ever called.
  virtual bool Start(Changed changed) = 0;
  // Returns once `changed` is no longer running nor will be called again.
  virtual void Stop() = 0;
};

// The system's notices; none where there are none (Linux, where libusb's
// hot-plug serves instead).
std::unique_ptr<DeviceChangeNotices> SystemDeviceChangeNotices();

#ifdef _WIN32
// The class of the message-only window that receives the notices as
// WM_DEVICECHANGE, for finding it.
inline constexpr wchar_t kDeviceChangeWindowClass[] = L"CorvaneDeviceChanges";
#endif

}  // namespace corvane::kit
