// SPDX-License-Identifier: Apache-2.0
// The kit's calls, over whichever bus kit::UseBus chose.
#include "kit/wdu.h"

#include <algorithm>
#include <memory>
#include <new>

#include "kit/connection_registry.h"
#include "kit/description_store.h"
#include "kit/handle_registry.h"
#include "kit/interface_match.h"
#include "kit/kit.h"
#include "kit/trace.h"

namespace corvane {
namespace {

using kit::HandleRegistry;
using kit::HandleTarget;
using kit::TraceRecord;

// Checks the arguments of each call, resolves opaque handles through the registries and passes
// transfers to the bus. A transfer runs from its WDU_ function into Bulk or Control, which ask
// HandleRegistry for a route before touching the bus, and then back to build a TraceRecord, but
// only while a sink is set. Connections follow a fixed order: WDU_Init starts and registers one
// before Deliver lets callbacks run, and WDU_Uninit removes it from the registry before closing
// it.
void TraceCall(TraceRecord::Kind kind, WDU_DEVICE_HANDLE device, DWORD status) {
  if (!kit::Tracing()) return;
  TraceRecord record{};
  record.kind = kind;
  record.device = device;
  record.status = status;
  kit::Trace(record);
}

void TraceTransfer(TraceRecord record, const void* buffer, DWORD moved) {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  // Copies just the bytes that moved: 64 requested and 10 moved records 10. Bulk and Control have
  // already capped `moved`, so this cannot read past the buffer.
  if (bytes) record.bytes.assign(bytes, bytes + moved);
  kit::Trace(record);
}

// The endpoint `address` of the handle's interface, in its active setting.
const WDU_ENDPOINT_DESCRIPTOR* FindEndpoint(const HandleTarget& target, DWORD address) {
  const kit::AltSettingInfo* active =
      kit::ActiveAltSetting(target.info->interfaces[target.interfaceIndex]);
  if (!active) return nullptr;
  // Compares at full DWORD width, so a pipe of 0x181 matches nothing and the later narrowing to a
  // byte loses no bits.
  auto it =
      std::find_if(active->endpoints.begin(), active->endpoints.end(),
                   [&](const WDU_ENDPOINT_DESCRIPTOR& e) { return e.bEndpointAddress == address; });
  return it == active->endpoints.end() ? nullptr : &*it;
}

DWORD Bulk(WDU_DEVICE_HANDLE device, DWORD pipe, DWORD read, void* buffer, DWORD size, DWORD* moved,
           DWORD timeoutMs) {
  // A null buffer is accepted for an empty transfer only.
  if (!buffer && size > 0) return KIT_INVALID_ARGUMENT;
  kit::TransferRoute route;
  const auto endpointFits = [&](const HandleTarget& target) -> DWORD {
    // The direction must agree with the address: 0x81 fits any nonzero `read`, while 0x81 with
    // `read` 0 is refused.
    const bool fits = FindEndpoint(target, pipe) && ((pipe & 0x80) != 0) == (read != 0);
    return fits ? KIT_SUCCESS : KIT_INVALID_ARGUMENT;
  };
  if (DWORD status = HandleRegistry::Instance().Route(device, endpointFits, &route)) return status;
  // The count is passed on whatever the status, so a transfer that fails midway still reports its
  // bytes; it is capped at `size`.
  std::uint32_t count = 0;
  const DWORD status = route.bus->Bulk(route.device, static_cast<std::uint8_t>(pipe),
                                       static_cast<std::uint8_t*>(buffer), size, &count, timeoutMs);
  *moved = std::min<DWORD>(count, size);
  return status;
}

DWORD Control(WDU_DEVICE_HANDLE device, DWORD read, void* buffer, DWORD size,
              const kit::SetupPacket& setup, DWORD* moved, DWORD timeoutMs) {
  // The data length is the setup packet's wLength; `size` is just the room available. wLength 18
  // with size 8 is refused, since Control hands the bus no buffer size.
  if (setup.wLength > size || (!buffer && setup.wLength > 0)) return KIT_INVALID_ARGUMENT;
  // Bit 7 of bmRequestType and `read` must name the same direction: 0x80 with `read` 0 and wLength
  // 18 is refused. Without a data stage there is no direction to compare.
  if (setup.wLength > 0 && ((setup.bmRequestType & 0x80) != 0) != (read != 0)) {
    return KIT_INVALID_ARGUMENT;
  }
  kit::TransferRoute route;
  // Endpoint 0 is not listed among an interface's endpoints, so there is nothing to look up in the
  // target.
  const auto anyTarget = [](const HandleTarget&) -> DWORD { return KIT_SUCCESS; };
  if (DWORD status = HandleRegistry::Instance().Route(device, anyTarget, &route)) return status;
  std::uint32_t count = 0;
  const DWORD status = route.bus->Control(route.device, setup, static_cast<std::uint8_t*>(buffer),
                                          &count, timeoutMs);
  *moved = std::min<DWORD>(count, setup.wLength);
  return status;
}

// Reads exactly 8 bytes. The words are little-endian and put together bytewise, so host order and
// alignment do not matter: 0x40, 0x01 gives 0x0140.
kit::SetupPacket ParseSetup(const std::uint8_t* bytes) {
  auto word = [bytes](int at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
  };
  return kit::SetupPacket{bytes[0], bytes[1], word(2), word(4), word(6)};
}

}  // namespace

DWORD WDU_Init(WDU_DRIVER_HANDLE* driver, const WDU_MATCH_TABLE* matchTables, DWORD numMatchTables,
               const WDU_EVENT_TABLE* eventTable, DWORD options) {
  // Of the callbacks just the arrival one is required, and any option bit besides WD_ACKNOWLEDGE
  // is refused.
  if (!driver || !matchTables || numMatchTables == 0 || !eventTable ||
      !eventTable->pfDeviceAttach || (options & ~WD_ACKNOWLEDGE) != 0) {
    return KIT_INVALID_ARGUMENT;
  }
  kit::Bus* bus = kit::CurrentBus();
  if (!bus) return KIT_FAILURE;
  try {
    // The match tables are copied, so the caller's array need not outlive this call.
    auto connection = std::make_shared<kit::Connection>(
        *bus, std::vector<WDU_MATCH_TABLE>(matchTables, matchTables + numMatchTables), *eventTable,
        options);
    if (DWORD status = connection->Start()) return status;
    try {
      *driver = kit::ConnectionRegistry::Instance().Add(connection);
    } catch (const std::bad_alloc&) {
      // The connection is already started, and without a handle the caller could never close it,
      // so it is closed here.
      connection->Close();
      return KIT_NO_MEMORY;
    }
    // Held back until here, so no callback runs before the caller has its handle.
    connection->Deliver();
  } catch (const std::bad_alloc&) {
    return KIT_NO_MEMORY;
  }
  return KIT_SUCCESS;
}

void WDU_Uninit(WDU_DRIVER_HANDLE driver) {
  // The local shared_ptr keeps the connection alive until Close returns. A handle that yields no
  // connection is ignored.
  if (std::shared_ptr<kit::Connection> connection =
          kit::ConnectionRegistry::Instance().Remove(driver)) {
    connection->Close();
  }
}

DWORD WDU_GetDeviceInfo(WDU_DEVICE_HANDLE device, WDU_DEVICE** description) {
  // Starts as the answer for a null `description`, so that refusal is traced as well.
  DWORD status = KIT_INVALID_ARGUMENT;
  if (description) {
    HandleTarget target;
    status = HandleRegistry::Instance().Find(device, &target);
    if (status == KIT_SUCCESS) {
      try {
        *description = kit::DescriptionStore::Instance().Keep(
            std::make_unique<kit::InterfaceDescription>(*target.info, target.interfaceIndex),
            device);
      } catch (const std::bad_alloc&) {
        status = KIT_NO_MEMORY;
      }
    }
  }
  TraceCall(TraceRecord::Kind::GetDeviceInfo, device, status);
  return status;
}

void WDU_PutDeviceInfo(WDU_DEVICE* description) {
  // Release gives back the handle the description was kept under, which the trace needs; a null
  // one is traced as an invalid argument.
  WDU_DEVICE_HANDLE device = kit::DescriptionStore::Instance().Release(description);
  TraceCall(TraceRecord::Kind::PutDeviceInfo, device, device ? KIT_SUCCESS : KIT_INVALID_ARGUMENT);
}

DWORD WDU_TransferBulk(WDU_DEVICE_HANDLE device, DWORD pipe, DWORD read, DWORD /*options*/,
                       void* buffer, DWORD size, DWORD* transferred, DWORD timeoutMs) {
  // Stays 0 when Bulk refuses the call early, so `transferred` never keeps a stale count.
  DWORD moved = 0;
  const DWORD status = Bulk(device, pipe, read, buffer, size, &moved, timeoutMs);
  if (transferred) *transferred = moved;
  if (!kit::Tracing()) return status;

  TraceRecord record{};
  record.kind = TraceRecord::Kind::Bulk;
  record.device = device;
  record.endpoint = static_cast<std::uint8_t>(pipe);
  record.in = read != 0;
  record.requested = size;
  record.status = status;
  TraceTransfer(std::move(record), buffer, moved);
  return status;
}

DWORD WDU_TransferDefaultPipe(WDU_DEVICE_HANDLE device, DWORD read, DWORD /*options*/, void* buffer,
                              DWORD size, DWORD* transferred, const std::uint8_t* setupPacket,
                              DWORD timeoutMs) {
  DWORD moved = 0;
  // Without a setup packet nothing is sent, but the call is still traced, with an empty `setup`.
  DWORD status = KIT_INVALID_ARGUMENT;
  if (setupPacket) {
    status = Control(device, read, buffer, size, ParseSetup(setupPacket), &moved, timeoutMs);
  }
  if (transferred) *transferred = moved;
  if (!kit::Tracing()) return status;

  TraceRecord record{};
  record.kind = TraceRecord::Kind::Control;
  record.device = device;
  record.in = read != 0;
  if (setupPacket) record.setup.assign(setupPacket, setupPacket + 8);
  record.requested = size;
  record.status = status;
  TraceTransfer(std::move(record), buffer, moved);
  return status;
}

}  // namespace corvane
