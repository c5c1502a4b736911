// SPDX-License-Identifier: Apache-2.0
#pragma once
// The kernel's usbfs side of one emulated device node: it answers the ioctls
// that libusb sends (capabilities, kernel driver, claim and release, URB
// submit, reap and discard, clear halt) and carries the URBs to a DevicePeer,
// the device's side of the wire. Like a real device, a bulk endpoint that
// stalled stays halted until the host clears the halt; like the kernel,
// usbfs caps the memory of a transfer in flight, and after a disconnect the
// URBs in flight end as "shut down" (but one that the device failed as it
// left ends as an I/O error, as a real stack often reports it) and every
// further call fails with ENODEV.
//
// umockdev calls the handler on its own thread; the state (and the peer) is
// only touched under the device's lock.
#include <umockdev.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/bus.h"
#include "kit/simulated/device_peer.h"

namespace corvane::usbtest {

class UsbdevfsDevice {
 public:
  // usbfs_memory_mb's default, and what usbfs adds per URB to its account.
  static constexpr std::uint64_t kMemoryLimit = 16u * 1024 * 1024;
  static constexpr std::uint64_t kUrbOverhead = 512;

  UsbdevfsDevice(std::shared_ptr<kit::DevicePeer> peer, kit::DeviceInfo info);
  ~UsbdevfsDevice();
  UsbdevfsDevice(const UsbdevfsDevice&) = delete;
  UsbdevfsDevice& operator=(const UsbdevfsDevice&) = delete;

  UMockdevIoctlBase* handler() const { return handler_; }

  // What the kernel does when the device is unplugged. May be called from
  // within a peer call.
  void Disconnect();

  // A kernel driver bound to an interface, which a claim must detach first.
  void BindKernelDriver(std::uint8_t interfaceNumber, std::string driver);
  std::optional<std::string> KernelDriver(std::uint8_t interfaceNumber) const;
  bool IsClaimed(std::uint8_t interfaceNumber) const;
  bool IsHalted(std::uint8_t endpoint) const;

 private:
  struct Urb {
    UMockdevIoctlData* urb = nullptr;     // the client's usbdevfs_urb, ours to release
    UMockdevIoctlData* buffer = nullptr;  // its data buffer, null when empty
    std::size_t dataOffset = 0;           // 8 for control: the setup packet comes first
    int status = 0;
    std::uint32_t moved = 0;
    std::vector<std::uint8_t> toHost;  // what a reap copies into the buffer
  };
  struct Client {
    std::set<std::uint8_t> claimed;
    std::deque<Urb> unanswered;  // the device did not answer; only a discard ends them
    std::deque<Urb> completed;   // ready to reap
  };

  class ResolvedMemory;

  static gboolean OnIoctl(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, gpointer self);
  static void OnVanished(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, gpointer self);

  void Answer(UMockdevIoctlClient* client);
  int Submit(Client& state, UMockdevIoctlData* arg, ResolvedMemory& memory);
  int SubmitControl(Urb& urb, int length, bool* answered);
  int SubmitBulk(Client& state, Urb& urb, std::uint8_t endpoint, int length, bool* answered);
  static void Settle(Urb& urb, const kit::PeerAnswer& answer, bool* answered);
  int Reap(Client& state, UMockdevIoctlData* arg, ResolvedMemory& memory);
  int Discard(Client& state, UMockdevIoctlData* arg);
  int Claim(Client& state, UMockdevIoctlData* arg, ResolvedMemory& memory, bool disconnectDriver);
  int ClaimFor(Client& state, std::uint8_t interfaceNumber);
  int Release(Client& state, UMockdevIoctlData* arg, ResolvedMemory& memory);
  int GetDriver(UMockdevIoctlData* arg, ResolvedMemory& memory);
  int ClearHalt(Client& state, UMockdevIoctlData* arg, ResolvedMemory& memory);
  const kit::InterfaceInfo* Interface(std::uint8_t number) const;
  const WDU_ENDPOINT_DESCRIPTOR* Endpoint(std::uint8_t address,
                                          std::uint8_t* interfaceNumber) const;
  static void Free(Urb& urb);

  const std::shared_ptr<kit::DevicePeer> peer_;
  const kit::DeviceInfo info_;
  UMockdevIoctlBase* const handler_;

  mutable std::recursive_mutex mutex_;  // a peer call may disconnect the device
  bool connected_ = true;
  std::map<UMockdevIoctlClient*, Client> clients_;
  std::map<std::uint8_t, std::string> drivers_;
  std::set<std::uint8_t> halted_;
};

}  // namespace corvane::usbtest
