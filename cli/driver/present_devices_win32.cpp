// SPDX-License-Identifier: Apache-2.0
#include "cli/driver/present_devices_win32.h"

// clang-format off
#include <windows.h>
#include <setupapi.h>
#include <cfgmgr32.h>
// clang-format on

#include <memory>
#include <string>

#include "platform/wide_text.h"

namespace corvane::cli {
namespace {

struct DeviceListCloser {
  void operator()(HDEVINFO list) const { SetupDiDestroyDeviceInfoList(list); }
};
using DeviceList = std::unique_ptr<void, DeviceListCloser>;

// A registry property of the device as raw UTF-16; empty when it has none
// (a device with no driver has no SPDRP_SERVICE).
std::wstring Property(HDEVINFO list, SP_DEVINFO_DATA& device, DWORD property) {
  DWORD size = 0;
  SetupDiGetDeviceRegistryPropertyW(list, &device, property, nullptr, nullptr, 0, &size);
  if (size == 0) return {};
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  if (!SetupDiGetDeviceRegistryPropertyW(list, &device, property, nullptr,
                                         reinterpret_cast<BYTE*>(value.data()), size, nullptr)) {
    return {};
  }
  return value;
}

// A REG_MULTI_SZ: strings each ended by a NUL, the list by a second one.
std::vector<std::string> Strings(const std::wstring& multi) {
  std::vector<std::string> strings;
  for (const wchar_t* each = multi.c_str(); *each; each += std::wcslen(each) + 1) {
    strings.push_back(Utf8FromWide(each));
  }
  return strings;
}

std::string InstanceId(HDEVINFO list, SP_DEVINFO_DATA& device) {
  wchar_t id[MAX_DEVICE_ID_LEN + 1] = {};
  if (!SetupDiGetDeviceInstanceIdW(list, &device, id, MAX_DEVICE_ID_LEN + 1, nullptr)) return {};
  return Utf8FromWide(id);
}

DeviceRecord Record(HDEVINFO list, SP_DEVINFO_DATA& device) {
  DeviceRecord record;
  record.instanceId = InstanceId(list, device);
  record.hardwareIds = Strings(Property(list, device, SPDRP_HARDWAREID));
  record.service = Utf8FromWide(Property(list, device, SPDRP_SERVICE).c_str());
  return record;
}

}  // namespace

std::vector<DeviceRecord> ListPresentDevices() {
  const DeviceList list(
      SetupDiGetClassDevsW(nullptr, L"USB", nullptr, DIGCF_ALLCLASSES | DIGCF_PRESENT));
  std::vector<DeviceRecord> records;
  if (list.get() == INVALID_HANDLE_VALUE) return records;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD index = 0; SetupDiEnumDeviceInfo(list.get(), index, &device); ++index) {
    records.push_back(Record(list.get(), device));
  }
  return records;
}

}  // namespace corvane::cli
