// SPDX-License-Identifier: Apache-2.0
#include "link/identity_requests.h"

#include <atomic>
#include <cstring>
#include <optional>

#include "link/camera_pauses.h"
#include "link/device_table.h"
#include "link/framing.h"
#include "wire/identity.h"

namespace corvane {
namespace {

// Sends a one-byte request and reads a fixed-size reply whose status must be zero before its value
// counts. The two public queries check their pointers and pass their own table row to one shared
// exchange, which makes both transfers under the lock, decodes the reply and resets the link after
// a failed attempt.
constexpr int kAttempts = 2;

std::atomic<bool> stopped{false};

// Both requests run the same exchange; they differ only in their table row.
ResultCode QueryIdentity(WDU_DEVICE_HANDLE device, const wire::IdentityReplyLayout& layout,
                         std::uint32_t* value) {
  // Before the lock, so that the other cameras' exchanges go on meanwhile.
  WaitOutPause(device);
  MutexHold hold(deviceTableLock);
  if (!hold.obtained()) return kFail;

  for (int attempt = 0; attempt < kAttempts && !stopped; ++attempt) {
    std::uint8_t request = layout.request;
    std::uint8_t reply[wire::kLargestIdentityReply];
    std::optional<wire::IdentityReply> answer;
    if (Succeeded(UsbTransfer(device, 0, &request, wire::kIdentityRequestSize))) {
      std::memset(reply, 0, sizeof reply);
      if (Succeeded(UsbTransfer(device, 1, reply, static_cast<std::int32_t>(layout.replySize))))
        answer = wire::DecodeIdentityReply(layout, std::span(reply, layout.replySize));
    }
    if (answer && answer->status == 0) {
      *value = answer->value;
      return kOk;
    }
    UsbResetLink(device);
  }
  return kFail;
}

}  // namespace

void StopIdentityRequests() {
  stopped = true;
}

void ResumeIdentityRequests() {
  stopped = false;
}

bool IdentityRequestsStopped() {
  return stopped;
}

void FinishIdentityExchanges() {
  StopIdentityRequests();
  MutexHold exchange(deviceTableLock);
}

ResultCode QueryDeviceNumber(WDU_DEVICE_HANDLE device, std::uint32_t* deviceNumber) {
  if (device == nullptr || deviceNumber == nullptr) return kFail;
  return QueryIdentity(device, wire::kDeviceNumberReply, deviceNumber);
}

ResultCode QueryLinkTag(WDU_DEVICE_HANDLE device, std::uint16_t* linkTag) {
  if (device == nullptr || linkTag == nullptr) return kFail;
  // The shared exchange writes 32 bits, hence the local; the caller's 16 bits stay untouched on
  // failure.
  std::uint32_t value = 0;
  const ResultCode result = QueryIdentity(device, wire::kLinkTagReply, &value);
  if (Succeeded(result)) *linkTag = static_cast<std::uint16_t>(value);
  return result;
}

}  // namespace corvane
