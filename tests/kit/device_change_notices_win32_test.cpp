// SPDX-License-Identifier: Apache-2.0
// The system's device-change notices under Wine: the window registers for
// USB devices, and WM_DEVICECHANGE reaches the watcher's callback. Wine has
// no USB devices to come and go, so the message is sent to the window as the
// system sends it (a posted one is refused: its lParam is a pointer). The
// window's procedure has run when SendMessage returns.
#include <windows.h>
// windows.h first; initguid.h before usbiodef.h, which then defines the GUID
// of USB devices instead of only declaring it.
#include <dbt.h>
#include <initguid.h>
#include <usbiodef.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "kit/libusb/device_change_notices.h"

namespace corvane::kit {
namespace {

class DeviceChangeNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()) << "no window registered for USB devices"; }

  bool Start() {
    return notices_->Start([this] { ++noticed_; });
  }

  static HWND Window() {
    return FindWindowExW(HWND_MESSAGE, nullptr, kDeviceChangeWindowClass, nullptr);
  }

  // A USB device coming or going, as the system tells of it.
  static void Send(WPARAM event) {
    DEV_BROADCAST_DEVICEINTERFACE_W device{};
    device.dbcc_size = sizeof(device);
    device.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    device.dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
    SendMessageW(Window(), WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&device));
  }

  std::unique_ptr<DeviceChangeNotices> notices_ = SystemDeviceChangeNotices();
  std::atomic<int> noticed_{0};
};

TEST_F(DeviceChangeNoticesTest, NoticesArrivalsAndRemovalsOnly) {
  struct Case {
    const char* name;
    WPARAM event;
    bool noticed;
  };
  const Case cases[] = {
      {"arrival", DBT_DEVICEARRIVAL, true},
      {"removal", DBT_DEVICEREMOVECOMPLETE, true},
      {"removal asked", DBT_DEVICEQUERYREMOVE, false},
      {"removal pending", DBT_DEVICEREMOVEPENDING, false},
  };
  ASSERT_NE(Window(), nullptr);
  for (const Case& c : cases) {
    noticed_ = 0;
    Send(c.event);
    EXPECT_EQ(noticed_, c.noticed ? 1 : 0) << c.name;
  }
}

TEST_F(DeviceChangeNoticesTest, StopsAndStartsAgain) {
  notices_->Stop();
  EXPECT_EQ(Window(), nullptr) << "the window outlives Stop";
  ASSERT_TRUE(Start());
  Send(DBT_DEVICEARRIVAL);
  EXPECT_EQ(noticed_, 1);
}

}  // namespace
}  // namespace corvane::kit
