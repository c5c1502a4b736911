#include <cstring>

#include "link/device_table.h"
#include "link/framing.h"
#include "link/protocol.h"
#include "link/wire.h"

namespace corvane {
namespace {

constexpr int kAttempts = 2;

// Both requests run the same exchange; they differ only in their table row.
HRESULT QueryIdentity(WDU_DEVICE_HANDLE device, const wire::IdentityRequest& request,
                      std::uint32_t* value) {
  MutexHold hold(deviceTableLock);
  if (!hold.obtained()) return E_FAIL;

  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::uint8_t requestByte = request.requestByte;
    std::uint8_t reply[8];
    HRESULT result = UsbTransfer(device, 0, &requestByte, 1);
    if (Succeeded(result)) {
      std::memset(reply, 0, sizeof reply);
      result = UsbTransfer(device, 1, reply, static_cast<std::int32_t>(request.replySize));
    }
    if (Succeeded(result) && wire::GetLe32(reply) == 0) {
      const std::uint8_t* at = reply + request.valueOffset;
      *value = request.valueSize == 4 ? wire::GetLe32(at) : wire::GetLe16(at);
      return S_OK;
    }
    UsbResetLink(device);
  }
  return E_FAIL;
}

}  // namespace

HRESULT QueryDeviceNumber(WDU_DEVICE_HANDLE device, std::uint32_t* deviceNumber) {
  if (device == nullptr || deviceNumber == nullptr) return E_FAIL;
  return QueryIdentity(device, wire::REQ_DEVICE_NUMBER, deviceNumber);
}

HRESULT QueryLinkTag(WDU_DEVICE_HANDLE device, std::uint16_t* linkTag) {
  if (device == nullptr || linkTag == nullptr) return E_FAIL;
  std::uint32_t value = 0;
  const HRESULT result = QueryIdentity(device, wire::REQ_LINK_TAG, &value);
  if (Succeeded(result)) *linkTag = static_cast<std::uint16_t>(value);
  return result;
}

}  // namespace corvane
