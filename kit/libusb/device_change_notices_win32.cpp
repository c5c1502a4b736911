// SPDX-License-Identifier: Apache-2.0
// Windows tells of USB devices coming and going by WM_DEVICECHANGE to a
// window registered for their device interface class. The window here is a
// message-only one on a thread of its own, so that no program's own window
// or message loop is needed.
#include <windows.h>
// windows.h first; initguid.h before usbiodef.h, which then defines the GUID
// of USB devices instead of only declaring it.
#include <dbt.h>
#include <initguid.h>
#include <usbiodef.h>

#include <future>
#include <system_error>
#include <thread>
#include <utility>

#include "kit/libusb/device_change_notices.h"

namespace corvane::kit {
namespace {

class DeviceChangeWindow final : public DeviceChangeNotices {
 public:
  ~DeviceChangeWindow() override { Stop(); }

  bool Start(Changed changed) override;
  void Stop() override;

 private:
  static bool RegisterWindowClass();
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Run(std::promise<bool> opened);
  bool Open();
  void Close();

  Changed changed_;
  HWND window_ = nullptr;  // set on the thread before Start returns, read after
  HDEVNOTIFY registration_ = nullptr;
  std::thread thread_;
};

// Once per process: a class stays registered until the process ends.
bool DeviceChangeWindow::RegisterWindowClass() {
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kDeviceChangeWindowClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  return registered;
}

bool DeviceChangeWindow::Start(Changed changed) {
  if (thread_.joinable()) return true;
  changed_ = std::move(changed);
  std::promise<bool> opening;
  std::future<bool> opened = opening.get_future();
  try {
    thread_ = std::thread(&DeviceChangeWindow::Run, this, std::move(opening));
  } catch (const std::system_error&) {
    return false;
  }
  if (opened.get()) return true;
  thread_.join();
  return false;
}

void DeviceChangeWindow::Stop() {
  if (!thread_.joinable()) return;
  // Sent, not posted: it is handled on the window's thread before this
  // returns, and a full message queue cannot lose it.
  SendMessageW(window_, WM_CLOSE, 0, 0);
  thread_.join();
  window_ = nullptr;
}

void DeviceChangeWindow::Run(std::promise<bool> opened) {
  const bool open = Open();
  opened.set_value(open);
  if (!open) return;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
}

bool DeviceChangeWindow::Open() {
  if (!RegisterWindowClass()) return false;
  window_ = CreateWindowExW(0, kDeviceChangeWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), this);
  if (window_ == nullptr) return false;
  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  filter.dbcc_size = sizeof(filter);
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
  registration_ = RegisterDeviceNotificationW(window_, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  if (registration_ == nullptr) {
    DestroyWindow(window_);
    return false;
  }
  return true;
}

void DeviceChangeWindow::Close() {
  UnregisterDeviceNotification(registration_);
  registration_ = nullptr;
  DestroyWindow(window_);
  PostQuitMessage(0);
}

LRESULT CALLBACK DeviceChangeWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* self = reinterpret_cast<DeviceChangeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_DEVICECHANGE:
      if (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE) self->changed_();
      return TRUE;
    case WM_CLOSE:
      self->Close();
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

std::unique_ptr<DeviceChangeNotices> SystemDeviceChangeNotices() {
  return std::make_unique<DeviceChangeWindow>();
}

}  // namespace corvane::kit
