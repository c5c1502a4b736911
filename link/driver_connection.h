// SPDX-License-Identifier: Apache-2.0
#pragma once
// The driver connection and the registry of attached cameras: the kit reports
// arriving and leaving camera interfaces, the registry keeps the DeviceTable
// in step and posts WM_DEVICE_ARRIVED / WM_DEVICE_REMOVED to a window.
#include <atomic>

#include "kit/bus.h"
#include "kit/wdu.h"
#include "platform/notify.h"
#include "platform/result.h"

namespace corvane {

// Written only under driverLock; zero while no connection is open.
extern WDU_DRIVER_HANDLE driverHandle;
// The window that receives the notifications; zero while none is recorded.
extern std::atomic<notify::WindowHandle> notifyWindow;

// The devices the connection matches, for a bus that must be told which to
// look for.
kit::DeviceIds CameraDeviceIds();

ResultCode OpenDriverConnection(notify::WindowHandle window);
// Lets an identity exchange under way end with its link reset, and starts
// no other, before the kit stops: no camera is left in the middle of one.
ResultCode CloseDriverConnection();

// The kit's callbacks.
BOOL OnDeviceAttach(WDU_DEVICE_HANDLE device, WDU_DEVICE* description, void* userData);
void OnDeviceDetach(WDU_DEVICE_HANDLE device, void* userData);

}  // namespace corvane
