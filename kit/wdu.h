// SPDX-License-Identifier: Apache-2.0
#pragma once
// Our USB driver kit: the calls and records through which the camera link
// reaches USB. Which bus carries the devices (simulated or libusb) is chosen
// once per process with kit::UseBus and is invisible above this header.
#include <cstdint>

namespace corvane {

using DWORD = std::uint32_t;
using BOOL = int;  // nonzero: true

using WDU_DRIVER_HANDLE = void*;
using WDU_DEVICE_HANDLE = void*;

// Kit statuses. Each failure has its own value.
inline constexpr DWORD KIT_SUCCESS = 0;
inline constexpr DWORD KIT_STALLED = 0xC0000004;           // the endpoint answered with a stall
inline constexpr DWORD KIT_TIMEOUT = 0xC0000010;           // the time-out expired
inline constexpr DWORD KIT_DEVICE_GONE = 0xC0000011;       // the device left, or an unknown handle
inline constexpr DWORD KIT_INVALID_ARGUMENT = 0xC0000012;  // a missing or unusable argument
inline constexpr DWORD KIT_NO_PERMISSION = 0xC0000013;     // the device may not be opened
inline constexpr DWORD KIT_BUSY = 0xC0000014;              // already open, or resource in use
inline constexpr DWORD KIT_NO_MEMORY = 0xC0000015;         // no memory for the request
inline constexpr DWORD KIT_FAILURE = 0xC0000016;           // any other failure of the bus

// Options of WDU_Init.
inline constexpr DWORD WD_ACKNOWLEDGE = 1;  // the arrival callback's result decides

// Descriptors as USB defines them, in host order.
struct WDU_ENDPOINT_DESCRIPTOR {
  std::uint8_t bLength;
  std::uint8_t bDescriptorType;
  std::uint8_t bEndpointAddress;  // bit 7 set: IN
  std::uint8_t bmAttributes;      // 2: bulk
  std::uint16_t wMaxPacketSize;
  std::uint8_t bInterval;
};

struct WDU_INTERFACE_DESCRIPTOR {
  std::uint8_t bLength;
  std::uint8_t bDescriptorType;
  std::uint8_t bInterfaceNumber;
  std::uint8_t bAlternateSetting;
  std::uint8_t bNumEndpoints;
  std::uint8_t bInterfaceClass;
  std::uint8_t bInterfaceSubClass;
  std::uint8_t bInterfaceProtocol;
  std::uint8_t iInterface;
};

struct WDU_CONFIGURATION_DESCRIPTOR {
  std::uint8_t bLength;
  std::uint8_t bDescriptorType;
  std::uint16_t wTotalLength;
  std::uint8_t bNumInterfaces;
  std::uint8_t bConfigurationValue;
  std::uint8_t iConfiguration;
  std::uint8_t bmAttributes;
  std::uint8_t MaxPower;
};

struct WDU_DEVICE_DESCRIPTOR {
  std::uint8_t bLength;
  std::uint8_t bDescriptorType;
  std::uint16_t bcdUSB;
  std::uint8_t bDeviceClass;
  std::uint8_t bDeviceSubClass;
  std::uint8_t bDeviceProtocol;
  std::uint8_t bMaxPacketSize0;
  std::uint16_t idVendor;
  std::uint16_t idProduct;
  std::uint16_t bcdDevice;
  std::uint8_t iManufacturer;
  std::uint8_t iProduct;
  std::uint8_t iSerialNumber;
  std::uint8_t bNumConfigurations;
};

struct WDU_ALTERNATE_SETTING {
  WDU_INTERFACE_DESCRIPTOR Descriptor;
  WDU_ENDPOINT_DESCRIPTOR* pEndpointDescriptors;  // Descriptor.bNumEndpoints of them
};

struct WDU_INTERFACE {
  WDU_ALTERNATE_SETTING* pAlternateSettings;
  DWORD dwNumAltSettings;
  WDU_ALTERNATE_SETTING* pActiveAltSetting;
};

struct WDU_CONFIGURATION {
  WDU_CONFIGURATION_DESCRIPTOR Descriptor;
  DWORD dwNumInterfaces;
  WDU_INTERFACE* pInterfaces;
};

// The description of one reported interface: the active configuration holding
// just that interface, which is also the first (and only) active interface.
// Valid from WDU_GetDeviceInfo (or for the duration of the arrival callback)
// until WDU_PutDeviceInfo.
struct WDU_DEVICE {
  WDU_DEVICE_DESCRIPTOR Descriptor;
  WDU_CONFIGURATION* pConfigs;
  DWORD dwNumConfigs;
  WDU_INTERFACE** pActiveInterface;
  DWORD dwNumActiveInterfaces;
};

// One record selects devices; 0 in any field is a wildcard.
struct WDU_MATCH_TABLE {
  std::uint16_t wVendorId;
  std::uint16_t wProductId;
  std::uint8_t bDeviceClass;
  std::uint8_t bDeviceSubClass;
  std::uint8_t bInterfaceClass;
  std::uint8_t bInterfaceSubClass;
  std::uint8_t bInterfaceProtocol;
};

using WDU_ATTACH_CALLBACK = BOOL (*)(WDU_DEVICE_HANDLE device, WDU_DEVICE* description,
                                     void* userData);
using WDU_DETACH_CALLBACK = void (*)(WDU_DEVICE_HANDLE device, void* userData);
using WDU_POWER_CHANGE_CALLBACK = BOOL (*)(WDU_DEVICE_HANDLE device, DWORD powerState,
                                           void* userData);

struct WDU_EVENT_TABLE {
  WDU_ATTACH_CALLBACK pfDeviceAttach;
  WDU_DETACH_CALLBACK pfDeviceDetach;
  WDU_POWER_CHANGE_CALLBACK pfPowerChange;
  void* pUserData;
};

// Opens a connection: from then on every interface of every matching device,
// those attached already included, is reported to pfDeviceAttach, and every
// removal to pfDeviceDetach, on a thread of the kit's own, in the order they
// happened. With WD_ACKNOWLEDGE an arrival callback's TRUE takes the
// interface, FALSE declines it (no removal is reported for a declined one).
// An interface is claimed on the bus when it is first used (the arrival
// callback may already transfer on it) or taken; one that cannot be claimed
// when taken is reported removed at once. No callback runs before WDU_Init
// has written `*driver`.
DWORD WDU_Init(WDU_DRIVER_HANDLE* driver, const WDU_MATCH_TABLE* matchTables, DWORD numMatchTables,
               const WDU_EVENT_TABLE* eventTable, DWORD options);
// Closes the connection. Returns only when no callback runs any more; a
// removal for every taken interface may be reported while it runs.
// This kit reports none: events not yet delivered are dropped, every handle
// ends and claimed interfaces are released. Called from within a callback it
// cannot wait for that callback; it returns at once and nothing more is
// delivered.
void WDU_Uninit(WDU_DRIVER_HANDLE driver);

DWORD WDU_GetDeviceInfo(WDU_DEVICE_HANDLE device, WDU_DEVICE** description);
void WDU_PutDeviceInfo(WDU_DEVICE* description);

// Moves `size` bytes on endpoint `pipe` (read: IN, camera to host). The count
// of bytes moved is written when `transferred` is given, on success and
// failure alike.
DWORD WDU_TransferBulk(WDU_DEVICE_HANDLE device, DWORD pipe, DWORD read, DWORD options,
                       void* buffer, DWORD size, DWORD* transferred, DWORD timeoutMs);
// A control transfer on endpoint 0 from the 8-byte setup packet.
DWORD WDU_TransferDefaultPipe(WDU_DEVICE_HANDLE device, DWORD read, DWORD options, void* buffer,
                              DWORD size, DWORD* transferred, const std::uint8_t* setupPacket,
                              DWORD timeoutMs);

}  // namespace corvane
