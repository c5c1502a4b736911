// SPDX-License-Identifier: Apache-2.0
#include "link/driver_connection.h"

#include <cstdlib>
#include <iterator>
#include <mutex>

#include "link/camera_pauses.h"
#include "link/device_table.h"
#include "link/identity_requests.h"
#include "wire/usb_ids.h"

namespace corvane {

WDU_DRIVER_HANDLE driverHandle = nullptr;
std::atomic<notify::WindowHandle> notifyWindow{0};

namespace {

WDU_MATCH_TABLE matchTable[std::size(wire::kCameraProductIds)];
WDU_EVENT_TABLE eventTable;

// A connection still open when the process ends is closed before the device
// table and its locks are destroyed, so no callback can reach them during
// tear-down. Registered after the kit's first start, so it runs before the
// kit's own static objects go.
void StopKitAtExit() {
  FinishIdentityExchanges();
  MutexHold hold(driverLock);
  if (driverHandle == nullptr) return;
  WDU_Uninit(driverHandle);
  driverHandle = nullptr;
  notifyWindow = 0;
}

void Post(std::uint32_t message, std::uint32_t deviceNumber) {
  const notify::WindowHandle window = notifyWindow.load();
  if (window != 0) notify::PostMessage(window, message, deviceNumber, 0);
}

}  // namespace

kit::DeviceIds CameraDeviceIds() {
  return kit::DeviceIds{wire::kCameraVendorId,
                        {std::begin(wire::kCameraProductIds), std::end(wire::kCameraProductIds)}};
}

ResultCode OpenDriverConnection(notify::WindowHandle window) {
  {
    MutexHold hold(deviceTableLock);
    if (!hold.obtained()) return kFail;
    deviceTable.Empty();
  }
  ForgetPauses();

  for (std::size_t i = 0; i < std::size(matchTable); ++i) {
    matchTable[i] = WDU_MATCH_TABLE{};
    matchTable[i].wVendorId = wire::kCameraVendorId;
    matchTable[i].wProductId = wire::kCameraProductIds[i];
  }
  eventTable = WDU_EVENT_TABLE{OnDeviceAttach, OnDeviceDetach, nullptr, nullptr};

  MutexHold hold(driverLock);
  if (!hold.obtained()) return kFail;
  ResumeIdentityRequests();
  // The window is recorded before the kit starts: cameras already attached
  // are reported at once, and must reach the device list too.
  notifyWindow = window;
  const DWORD status =
      WDU_Init(&driverHandle, matchTable, std::size(matchTable), &eventTable, WD_ACKNOWLEDGE);
  if (status != KIT_SUCCESS) {
    driverHandle = nullptr;
    notifyWindow = 0;
    return kFail;
  }
  static std::once_flag exitHook;
  std::call_once(exitHook, [] { std::atexit(StopKitAtExit); });
  return kOk;
}

ResultCode CloseDriverConnection() {
  if (driverHandle == nullptr) return kFail;
  FinishIdentityExchanges();
  {
    MutexHold hold(driverLock);
    if (!hold.obtained()) return kFail;
    WDU_Uninit(driverHandle);
    driverHandle = nullptr;
    notifyWindow = 0;
  }
  ForgetPauses();
  MutexHold hold(deviceTableLock);
  if (!hold.obtained()) return kFail;
  deviceTable.Empty();
  return kOk;
}

BOOL OnDeviceAttach(WDU_DEVICE_HANDLE device, WDU_DEVICE* description, void*) {
  if (description == nullptr || description->pActiveInterface == nullptr ||
      description->pActiveInterface[0] == nullptr ||
      description->pActiveInterface[0]->pActiveAltSetting == nullptr)
    return 0;
  const WDU_INTERFACE_DESCRIPTOR& interface =
      description->pActiveInterface[0]->pActiveAltSetting->Descriptor;
  if (interface.bInterfaceNumber != wire::kCameraInterfaceNumber) return 0;

  DeviceEntry entry{nullptr, 0, 0};
  if (Failed(QueryDeviceNumber(device, &entry.deviceNumber))) return 0;
  if (Failed(QueryLinkTag(device, &entry.linkTag))) return 0;
  // Closing began during the exchange: the camera answered too late to be kept.
  if (IdentityRequestsStopped()) return 0;
  entry.deviceHandle = device;

  {
    MutexHold hold(deviceTableLock);
    if (!hold.obtained()) return 0;
    if (!deviceTable.Append(entry)) return 0;
  }
  Post(notify::WM_DEVICE_ARRIVED, entry.deviceNumber);
  return 1;
}

void OnDeviceDetach(WDU_DEVICE_HANDLE device, void*) {
  ForgetPause(device);
  MutexHold hold(deviceTableLock);
  if (!hold.obtained()) return;
  for (std::int32_t i = 0; i < deviceTable.count(); ++i) {
    if (deviceTable[i].deviceHandle == device) {
      Post(notify::WM_DEVICE_REMOVED, deviceTable[i].deviceNumber);
      deviceTable.Drop(i);
      return;
    }
  }
}

}  // namespace corvane
