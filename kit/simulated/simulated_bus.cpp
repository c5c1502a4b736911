// SPDX-License-Identifier: Apache-2.0
#include "kit/simulated/simulated_bus.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <map>
#include <mutex>
#include <vector>

namespace corvane::kit {
namespace {

// An endpoint of an active setting and the interface that has it.
struct EndpointOwner {
  std::uint8_t address;
  std::uint8_t interfaceNumber;
};

// Shared by the bus's map and the transfers under way, so a device pulled out in mid-transfer
// keeps its peer until the last transfer lets go.
struct PluggedDevice {
  std::shared_ptr<DevicePeer> peer;
  DeviceInfo info;
  // Worked out once from `info` (which never changes) rather than walked
  // for each of a flash's hundreds of thousands of transfers.
  std::vector<EndpointOwner> endpoints;
  // 256 bits cover each value of a std::uint8_t, so no interface number can be out of range for
  // test() or set().
  std::bitset<256> claimed;  // by interface number
  // Anything but KIT_SUCCESS is what new claims on this device get.
  DWORD claimStatus = KIT_SUCCESS;
  // Cleared under the bus lock when the device is pulled out: a transfer
  // under way learns of it without taking the lock a second time.
  std::atomic<bool> plugged{true};
};
using Plugged = std::shared_ptr<PluggedDevice>;

// The endpoints of the interfaces' active settings; where two interfaces
// name the same address, the first one's.
std::vector<EndpointOwner> EndpointOwners(const DeviceInfo& info) {
  std::vector<EndpointOwner> owners;
  for (const InterfaceInfo& interface : info.interfaces) {
    // The active setting is used as an index into altSettings; an interface whose index is out of
    // range adds no endpoints.
    if (interface.activeAltSetting >= interface.altSettings.size()) continue;
    for (const WDU_ENDPOINT_DESCRIPTOR& e :
         interface.altSettings[interface.activeAltSetting].endpoints) {
      // If interfaces 0 and 1 both list 0x81, only interface 0 is recorded for it, and a bulk
      // transfer on 0x81 then needs the claim on interface 0.
      if (std::none_of(owners.begin(), owners.end(), [&](const EndpointOwner& owner) {
            return owner.address == e.bEndpointAddress;
          })) {
        owners.push_back(EndpointOwner{e.bEndpointAddress, interface.number});
      }
    }
  }
  return owners;
}

bool HasInterface(const DeviceInfo& info, std::uint8_t number) {
  return std::any_of(info.interfaces.begin(), info.interfaces.end(),
                     [&](const InterfaceInfo& i) { return i.number == number; });
}

DWORD StatusOf(PeerAnswer::Kind kind) {
  switch (kind) {
    case PeerAnswer::Kind::Ok:
      return KIT_SUCCESS;
    case PeerAnswer::Kind::Stall:
      return KIT_STALLED;
    case PeerAnswer::Kind::Timeout:
      return KIT_TIMEOUT;
    case PeerAnswer::Kind::Error:
      break;
  }
  return KIT_FAILURE;
}

}  // namespace

// The state behind the bus, kept in an object of its own so that an unplug handler held by a peer
// can refer to it weakly and do nothing once the bus is gone.
class SimulatedBus::Core {
 public:
  // The count goes up before it is returned, so the first id is 1.
  BusDeviceId NewId() {
    std::lock_guard lock(mutex_);
    return ++lastId_;
  }

  void Attach(BusDeviceId id, std::shared_ptr<DevicePeer> peer, DeviceInfo info) {
    auto device = std::make_shared<PluggedDevice>();
    device->peer = std::move(peer);
    device->info = std::move(info);
    device->endpoints = EndpointOwners(device->info);
    // Adding and reporting happen under one lock, so a Start on another thread either finds the
    // device in the map or has already set events_; the arrival is reported once, not twice or
    // never.
    std::lock_guard lock(mutex_);
    devices_[id] = device;
    if (events_) events_->Arrived(id, device->info);
  }

  void Detach(BusDeviceId id) {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(id);
    // A second unplug of the same device, say by the peer and then by the test, ends here, so its
    // leaving is reported only once.
    if (it == devices_.end()) return;
    it->second->plugged = false;
    devices_.erase(it);
    if (events_) events_->Left(id);
  }

  bool IsPlugged(BusDeviceId id) const {
    std::lock_guard lock(mutex_);
    return devices_.count(id) != 0;
  }

  bool IsClaimed(BusDeviceId id, std::uint8_t number) const {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(id);
    return it != devices_.end() && it->second->claimed.test(number);
  }

  // Affects later claims only; interfaces already claimed stay so. Passing KIT_SUCCESS lets claims
  // through again, and an unknown id is ignored.
  void FailClaims(BusDeviceId id, DWORD status) {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(id);
    if (it != devices_.end()) it->second->claimStatus = status;
  }

  void AddAccessProblem(AccessProblem problem) {
    std::lock_guard lock(mutex_);
    problems_.push_back(std::move(problem));
  }

  std::vector<AccessProblem> AccessProblems() const {
    std::lock_guard lock(mutex_);
    return problems_;
  }

  // Reports the devices already present in order of id, then the end of the enumeration, all
  // before it returns. The handlers run with the non-recursive lock held, so they must not call
  // back into the bus on the same thread. A second Start without a Stop between gets KIT_BUSY.
  DWORD Start(BusEvents& events) {
    std::lock_guard lock(mutex_);
    if (events_) return KIT_BUSY;
    events_ = &events;
    for (const auto& [id, device] : devices_) events_->Arrived(id, device->info);
    events_->EnumerationComplete();
    return KIT_SUCCESS;
  }

  void Stop() {
    // Waits for an event call running on another thread to finish. Devices and claims stay, so a
    // later Start reports the same devices again.
    std::lock_guard lock(mutex_);
    events_ = nullptr;
  }

  DWORD Claim(BusDeviceId id, std::uint8_t number) {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(id);
    if (it == devices_.end()) return KIT_DEVICE_GONE;
    PluggedDevice& device = *it->second;
    // The order decides which status wins: an unknown interface is refused as an invalid argument
    // even while claims are set to fail, and a set failure hides KIT_BUSY.
    if (!HasInterface(device.info, number)) return KIT_INVALID_ARGUMENT;
    if (device.claimStatus != KIT_SUCCESS) return device.claimStatus;
    // Claims have no owner, so claiming twice is refused even for the same caller.
    if (device.claimed.test(number)) return KIT_BUSY;
    device.claimed.set(number);
    return KIT_SUCCESS;
  }

  void Release(BusDeviceId id, std::uint8_t number) {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(id);
    // Releasing an interface that is not claimed, or one of a device already gone, changes
    // nothing.
    if (it != devices_.end()) it->second->claimed.reset(number);
  }

  // The device behind a bulk endpoint, or the status that refuses the transfer.
  DWORD BulkDevice(BusDeviceId id, std::uint8_t endpoint, Plugged* device) const {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(id);
    if (it == devices_.end()) return KIT_DEVICE_GONE;
    const std::vector<EndpointOwner>& owners = it->second->endpoints;
    const auto owner = std::find_if(owners.begin(), owners.end(),
                                    [&](const EndpointOwner& o) { return o.address == endpoint; });
    if (owner == owners.end()) return KIT_INVALID_ARGUMENT;
    // The endpoint exists, but its interface has to be claimed before a transfer may use it.
    if (!it->second->claimed.test(owner->interfaceNumber)) return KIT_FAILURE;
    *device = it->second;
    return KIT_SUCCESS;
  }

  // Returns a shared reference, so the caller can use the device after the lock is dropped; null
  // when it is not plugged in.
  Plugged Device(BusDeviceId id) const {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(id);
    return it == devices_.end() ? nullptr : it->second;
  }

 private:
  // Held while events are reported, which keeps them in order and lets Stop
  // guarantee that none runs after it.
  mutable std::mutex mutex_;
  BusEvents* events_ = nullptr;
  BusDeviceId lastId_ = 0;
  std::map<BusDeviceId, Plugged> devices_;
  std::vector<AccessProblem> problems_;
};

SimulatedBus::SimulatedBus() : core_(std::make_shared<Core>()) {}
SimulatedBus::~SimulatedBus() = default;

// Reads the descriptors once and installs the unplug handler before attaching, because attaching
// may report the arrival at once and transfers that trigger the handler can follow.
BusDeviceId SimulatedBus::Plug(std::shared_ptr<DevicePeer> peer, std::string portPath) {
  const BusDeviceId id = core_->NewId();
  DeviceInfo info = peer->Descriptors();
  // Without a path given, the device with id 3 gets "1-3".
  info.portPath = portPath.empty() ? "1-" + std::to_string(id) : std::move(portPath);
  // The core owns the peer and the peer keeps this handler, so a strong reference would form a
  // cycle and neither would be freed.
  peer->SetUnplugHandler([weak = std::weak_ptr<Core>(core_), id] {
    if (std::shared_ptr<Core> core = weak.lock()) core->Detach(id);
  });
  core_->Attach(id, std::move(peer), std::move(info));
  return id;
}

void SimulatedBus::Unplug(BusDeviceId device) {
  core_->Detach(device);
}
bool SimulatedBus::IsPlugged(BusDeviceId device) const {
  return core_->IsPlugged(device);
}
bool SimulatedBus::IsClaimed(BusDeviceId device, std::uint8_t interfaceNumber) const {
  return core_->IsClaimed(device, interfaceNumber);
}
void SimulatedBus::FailClaims(BusDeviceId device, DWORD status) {
  core_->FailClaims(device, status);
}
void SimulatedBus::AddAccessProblem(AccessProblem problem) {
  core_->AddAccessProblem(std::move(problem));
}

DWORD SimulatedBus::Start(BusEvents& events) {
  return core_->Start(events);
}
void SimulatedBus::Stop() {
  core_->Stop();
}

DWORD SimulatedBus::ClaimInterface(BusDeviceId device, std::uint8_t interfaceNumber) {
  return core_->Claim(device, interfaceNumber);
}
void SimulatedBus::ReleaseInterface(BusDeviceId device, std::uint8_t interfaceNumber) {
  core_->Release(device, interfaceNumber);
}

DWORD SimulatedBus::Bulk(BusDeviceId device, std::uint8_t endpoint, std::uint8_t* data,
                         std::uint32_t size, std::uint32_t* moved, std::uint32_t /*timeoutMs*/) {
  *moved = 0;
  Plugged plugged;
  // Any nonzero status refuses the transfer before the peer sees it, leaving the moved count at 0.
  if (DWORD status = core_->BulkDevice(device, endpoint, &plugged)) return status;
  // The peer is called without the bus lock: it may pull itself out meanwhile.
  DevicePeer& peer = *plugged->peer;
  // Bit 7 of the address gives the direction: 0x81 reads from the peer, 0x02 writes to it. The
  // count is then capped at the request, so an answer of 600 for a size of 512 reports 512.
  const PeerAnswer answer =
      (endpoint & 0x80) ? peer.BulkIn(endpoint, data, size) : peer.BulkOut(endpoint, data, size);
  *moved = std::min(answer.moved, size);
  // A removal during the call outranks the peer's own answer, even Ok, though the bytes it moved
  // stay reported.
  if (!plugged->plugged) return KIT_DEVICE_GONE;
  return StatusOf(answer.kind);
}

DWORD SimulatedBus::Control(BusDeviceId device, const SetupPacket& setup, std::uint8_t* data,
                            std::uint32_t* moved, std::uint32_t /*timeoutMs*/) {
  *moved = 0;
  // Unlike a bulk transfer, a control request needs no claimed interface, only a device still
  // plugged in.
  const Plugged plugged = core_->Device(device);
  if (!plugged) return KIT_DEVICE_GONE;
  const PeerAnswer answer = plugged->peer->Control(setup, data);
  *moved = std::min<std::uint32_t>(answer.moved, setup.wLength);
  if (!plugged->plugged) return KIT_DEVICE_GONE;
  return StatusOf(answer.kind);
}

std::vector<AccessProblem> SimulatedBus::AccessProblems() {
  return core_->AccessProblems();
}

}  // namespace corvane::kit
