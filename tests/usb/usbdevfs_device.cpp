// SPDX-License-Identifier: Apache-2.0
#include "tests/usb/usbdevfs_device.h"

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace corvane::usbtest {
namespace {

// Plays the kernel's side of a usbfs node: umockdev hands over each ioctl, and the answer comes
// from the DevicePeer and from state kept per client. Submitting a URB runs the peer's transfer at
// once and queues the URB as completed, or as unanswered if the peer gave no answer; a discard or
// a disconnect moves it from there to the completed ones, and a reap hands it back. Claims belong
// to a client, while halts and bound drivers belong to the device. Queued URBs own references to
// client memory, which have to be given up on each way out.
constexpr std::uint32_t kCapabilities =
    USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
    USBDEVFS_CAP_REAP_AFTER_DISCONNECT |
    // With continuation but without scatter-gather libusb 1.0.26 splits every
    // bulk transfer into 16 KiB URBs; most host controllers have it.
    USBDEVFS_CAP_BULK_SCATTER_GATHER;

}  // namespace

// Client memory that an ioctl resolved stays referenced until the ioctl is
// completed: that is when umockdev copies it back to the client.
class UsbdevfsDevice::ResolvedMemory {
 public:
  // Runs when Answer returns, after it has completed the ioctl, which is why Answer can use one of
  // these objects for all its handlers.
  ~ResolvedMemory() {
    for (UMockdevIoctlData* data : held_) g_object_unref(data);
  }
  // The result is borrowed: this object keeps the reference. Null means that the client's memory
  // could not be resolved, which callers report as EFAULT.
  UMockdevIoctlData* Get(UMockdevIoctlData* parent, std::size_t offset, std::size_t length) {
    UMockdevIoctlData* data = umockdev_ioctl_data_resolve(parent, offset, length, nullptr);
    if (data != nullptr) held_.push_back(data);
    return data;
  }
  // Takes over a reference the caller already owns and adds none, so the caller must not release
  // it as well.
  void Hold(UMockdevIoctlData* data) {
    if (data != nullptr) held_.push_back(data);
  }

 private:
  std::vector<UMockdevIoctlData*> held_;
};

namespace {

// Does not check the size; the data must have been resolved with at least sizeof(T) bytes.
template <typename T>
T* As(UMockdevIoctlData* data) {
  return reinterpret_cast<T*>(data->data);
}

// Setup packets are little-endian whatever the host: bytes 0x03 0x01 give 0x0103, or 259.
std::uint16_t Le16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Adds a reference of its own for a URB that has to outlive the ioctl that submitted it.
UMockdevIoctlData* Ref(UMockdevIoctlData* data) {
  return static_cast<UMockdevIoctlData*>(g_object_ref(data));
}

}  // namespace

UsbdevfsDevice::UsbdevfsDevice(std::shared_ptr<kit::DevicePeer> peer, kit::DeviceInfo info)
    : peer_(std::move(peer)), info_(std::move(info)), handler_(umockdev_ioctl_base_new()) {
  // Both handlers get a bare pointer to this object, so the destructor has to disconnect them.
  g_signal_connect(handler_, "handle-ioctl", G_CALLBACK(&UsbdevfsDevice::OnIoctl), this);
  g_signal_connect(handler_, "client-vanished", G_CALLBACK(&UsbdevfsDevice::OnVanished), this);
}

UsbdevfsDevice::~UsbdevfsDevice() {
  // Comes first, so that no new signal reaches an object whose queues are being freed.
  g_signal_handlers_disconnect_by_data(handler_, this);
  std::lock_guard lock(mutex_);
  for (auto& [client, state] : clients_) {
    for (Urb& urb : state.unanswered) Free(urb);
    for (Urb& urb : state.completed) Free(urb);
  }
  g_object_unref(handler_);
}

// Ends the pending URBs with -ESHUTDOWN but leaves them for the client to reap; those already
// completed keep their result. A URB still inside Submit is in neither queue, and Submit deals
// with it itself.
void UsbdevfsDevice::Disconnect() {
  std::lock_guard lock(mutex_);
  connected_ = false;
  for (auto& [client, state] : clients_) {
    for (Urb& urb : state.unanswered) {
      urb.status = -ESHUTDOWN;
      state.completed.push_back(std::move(urb));
    }
    state.unanswered.clear();
  }
}

// Sets the name without looking at claims; ClaimFor then refuses new claims until the driver is
// detached.
void UsbdevfsDevice::BindKernelDriver(std::uint8_t interfaceNumber, std::string driver) {
  std::lock_guard lock(mutex_);
  drivers_[interfaceNumber] = std::move(driver);
}

std::optional<std::string> UsbdevfsDevice::KernelDriver(std::uint8_t interfaceNumber) const {
  std::lock_guard lock(mutex_);
  const auto found = drivers_.find(interfaceNumber);
  if (found == drivers_.end()) return std::nullopt;
  return found->second;
}

bool UsbdevfsDevice::IsClaimed(std::uint8_t interfaceNumber) const {
  std::lock_guard lock(mutex_);
  return std::any_of(clients_.begin(), clients_.end(), [&](const auto& entry) {
    return entry.second.claimed.count(interfaceNumber);
  });
}

bool UsbdevfsDevice::IsHalted(std::uint8_t endpoint) const {
  std::lock_guard lock(mutex_);
  return halted_.count(endpoint) != 0;
}

// TRUE tells umockdev that the ioctl was handled, as Answer completes each one, unknown requests
// included.
gboolean UsbdevfsDevice::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
  static_cast<UsbdevfsDevice*>(self)->Answer(client);
  return TRUE;
}

// Drops what the client left unreaped. Its claims go with its entry, so another client can then
// claim those interfaces.
void UsbdevfsDevice::OnVanished(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
  auto* device = static_cast<UsbdevfsDevice*>(self);
  std::lock_guard lock(device->mutex_);
  const auto found = device->clients_.find(client);
  if (found == device->clients_.end()) return;
  for (Urb& urb : found->second.unanswered) Free(urb);
  for (Urb& urb : found->second.completed) Free(urb);
  device->clients_.erase(found);
}

void UsbdevfsDevice::Answer(UMockdevIoctlClient* client) {
  // Held through the peer's transfer. A peer that pulls itself out calls Disconnect on this same
  // thread, so the mutex must allow its owner to lock it again.
  std::lock_guard lock(mutex_);
  const gulong request = umockdev_ioctl_client_get_request(client);
  UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
  // Creates the entry on a client's first ioctl; OnVanished removes it.
  Client& state = clients_[client];
  ResolvedMemory memory;
  // The answer to a request that none of the branches below knows.
  int error = ENOTTY;
  if (request == USBDEVFS_REAPURBNDELAY) {
    error = Reap(state, arg, memory);  // allowed after a disconnect, as in the kernel
  } else if (!connected_) {
    error = ENODEV;
  } else if (request == USBDEVFS_GET_CAPABILITIES) {
    UMockdevIoctlData* capabilities = memory.Get(arg, 0, sizeof(std::uint32_t));
    error = capabilities == nullptr ? EFAULT : 0;
    if (capabilities != nullptr) *As<std::uint32_t>(capabilities) = kCapabilities;
  } else if (request == USBDEVFS_SUBMITURB) {
    error = Submit(state, arg, memory);
  } else if (request == USBDEVFS_DISCARDURB) {
    error = Discard(state, arg);
  } else if (request == USBDEVFS_CLAIMINTERFACE) {
    error = Claim(state, arg, memory, false);
  } else if (request == USBDEVFS_DISCONNECT_CLAIM) {
    error = Claim(state, arg, memory, true);
  } else if (request == USBDEVFS_RELEASEINTERFACE) {
    error = Release(state, arg, memory);
  } else if (request == USBDEVFS_GETDRIVER) {
    error = GetDriver(arg, memory);
  } else if (request == USBDEVFS_CLEAR_HALT) {
    error = ClearHalt(state, arg, memory);
  }
  // A failure is a return value of -1 with the errno beside it, as ioctl callers expect.
  umockdev_ioctl_client_complete(client, error == 0 ? 0 : -1, error);
}

// Returns an errno if the URB is refused, in which case there is nothing to reap. A transfer that
// was accepted and then failed returns 0 and carries its error in the URB's status.
int UsbdevfsDevice::Submit(Client& state, UMockdevIoctlData* arg, ResolvedMemory& memory) {
  UMockdevIoctlData* urbData = memory.Get(arg, 0, sizeof(usbdevfs_urb));
  if (urbData == nullptr) return EFAULT;
  const usbdevfs_urb& header = *As<usbdevfs_urb>(urbData);
  if (header.buffer_length < 0) return EINVAL;
  Urb urb;
  // A zero-length transfer has no buffer, so urb.buffer stays null and later users must allow for
  // that.
  if (header.buffer_length > 0) {
    UMockdevIoctlData* buffer =
        memory.Get(urbData, offsetof(usbdevfs_urb, buffer), header.buffer_length);
    if (buffer == nullptr) return EFAULT;
    // The reference in memory ends with this ioctl, but the buffer is needed until the URB is
    // reaped.
    urb.buffer = Ref(buffer);
  }
  urb.urb = Ref(urbData);
  bool answered = true;
  int error = EINVAL;
  if (header.type == USBDEVFS_URB_TYPE_CONTROL) {
    error = SubmitControl(urb, header.buffer_length, &answered);
  } else if (header.type == USBDEVFS_URB_TYPE_BULK) {
    error = SubmitBulk(state, urb, header.endpoint, header.buffer_length, &answered);
  }
  if (error != 0) {
    // The URB enters no queue, so its references have to be released here.
    Free(urb);
    return error;
  }
  if (!connected_) {  // the peer pulled itself out during the transfer
    // One it failed keeps its error: a real stack often ends the cut
    // transfer as an I/O error before it notices the disconnect.
    if (urb.status != -EPROTO) urb.status = -ESHUTDOWN;
    answered = true;
  }
  (answered ? state.completed : state.unanswered).push_back(std::move(urb));
  return 0;
}

// Turns the peer's answer into the URB status the kernel would give. A time-out sets no status,
// since Discard or Disconnect supplies it when the URB ends.
void UsbdevfsDevice::Settle(Urb& urb, const kit::PeerAnswer& answer, bool* answered) {
  urb.moved = answer.moved;
  switch (answer.kind) {
    case kit::PeerAnswer::Kind::Ok:
      urb.status = 0;
      break;
    case kit::PeerAnswer::Kind::Stall:
      urb.status = -EPIPE;
      break;
    case kit::PeerAnswer::Kind::Timeout:
      *answered = false;  // a device that never answers: only the host's time-out ends it
      break;
    case kit::PeerAnswer::Kind::Error:
      urb.status = -EPROTO;
      break;
  }
}

// The buffer holds the 8 setup bytes and then the data stage. Reading 4 bytes of the peer's
// pattern sends C1 01 00 00 03 00 04 00, so wLength is 4 and the buffer needs at least 12 bytes.
int UsbdevfsDevice::SubmitControl(Urb& urb, int length, bool* answered) {
  if (urb.buffer == nullptr || length < 8) return EINVAL;
  const std::uint8_t* bytes = urb.buffer->data;
  const kit::SetupPacket setup{bytes[0], bytes[1], Le16(bytes + 2), Le16(bytes + 4),
                               Le16(bytes + 6)};
  if (8 + setup.wLength > length) return EINVAL;
  // Makes Reap copy the answer behind the setup packet instead of over it.
  urb.dataOffset = 8;
  // The peer works on a copy, so client memory stays unchanged until the reap.
  std::vector<std::uint8_t> data(bytes + 8, bytes + 8 + setup.wLength);
  kit::PeerAnswer answer = peer_->Control(setup, data.data());
  // Keeps a peer that claims more than was asked for from pushing the copy past the data stage.
  answer.moved = std::min<std::uint32_t>(answer.moved, setup.wLength);
  if ((setup.bmRequestType & 0x80) != 0)
    urb.toHost.assign(data.begin(), data.begin() + answer.moved);
  Settle(urb, answer, answered);
  return 0;
}

// Checks the endpoint, its type, the claim and the size before the peer is asked, so a refused URB
// leaves no trace there. The bulk type is 0x02 in the low two attribute bits.
int UsbdevfsDevice::SubmitBulk(Client& state, Urb& urb, std::uint8_t endpoint, int length,
                               bool* answered) {
  std::uint8_t interfaceNumber = 0;
  const WDU_ENDPOINT_DESCRIPTOR* descriptor = Endpoint(endpoint, &interfaceNumber);
  if (descriptor == nullptr) return ENOENT;
  if ((descriptor->bmAttributes & 0x03) != 0x02) return EINVAL;
  // As in usbfs, a transfer on an unclaimed interface claims it for this client; it fails if a
  // driver or another client has it.
  if (const int error = ClaimFor(state, interfaceNumber)) return error;
  // Limits each URB by itself. The sum is done in 64 bits so that it cannot wrap.
  if (static_cast<std::uint64_t>(length) + kUrbOverhead > kMemoryLimit) return ENOMEM;
  // A halted endpoint fails without reaching the peer until ClearHalt. The URB is accepted and
  // completes with -EPIPE, so the client learns of it by reaping.
  if (halted_.count(endpoint) != 0) {
    urb.status = -EPIPE;
    return 0;
  }
  const auto size = static_cast<std::uint32_t>(length);
  kit::PeerAnswer answer;
  if ((endpoint & 0x80) != 0) {
    urb.toHost.resize(size);
    answer = peer_->BulkIn(endpoint, urb.toHost.data(), size);
    answer.moved = std::min(answer.moved, size);
    // Cut to what arrived, so that Reap leaves the rest of the client's buffer alone: of 8 bytes
    // asked for and 5 moved, the last 3 stay as they were.
    urb.toHost.resize(answer.moved);
  } else {
    answer = peer_->BulkOut(endpoint, urb.buffer != nullptr ? urb.buffer->data : nullptr, size);
    answer.moved = std::min(answer.moved, size);
  }
  // Bulk stalls persist, unlike those of the control pipe, which SubmitControl does not record.
  if (answer.kind == kit::PeerAnswer::Kind::Stall) halted_.insert(endpoint);
  Settle(urb, answer, answered);
  return 0;
}

// Hands back the oldest completed URB without waiting.
int UsbdevfsDevice::Reap(Client& state, UMockdevIoctlData* arg, ResolvedMemory& memory) {
  // After a disconnect the queue can still be drained; ENODEV comes once it is empty. While
  // connected, EAGAIN means nothing is ready yet.
  if (state.completed.empty()) return connected_ ? EAGAIN : ENODEV;
  UMockdevIoctlData* slot = memory.Get(arg, 0, sizeof(void*));
  if (slot == nullptr) return EFAULT;
  // Taken from the queue after the slot has resolved, so a bad argument does not lose the URB.
  Urb urb = std::move(state.completed.front());
  state.completed.pop_front();
  usbdevfs_urb& header = *As<usbdevfs_urb>(urb.urb);
  header.status = urb.status;
  header.actual_length = static_cast<int>(urb.moved);
  // Empty for transfers to the device. When it is not, the URB had a length above zero and so has
  // a buffer.
  if (!urb.toHost.empty()) {
    std::memcpy(urb.buffer->data + urb.dataOffset, urb.toHost.data(), urb.toHost.size());
  }
  // The client gets back the address of its own URB, by which it recognises the transfer.
  umockdev_ioctl_data_set_ptr(slot, 0, urb.urb);
  // Released once the reap has copied them back.
  memory.Hold(urb.urb);
  memory.Hold(urb.buffer);
  return 0;
}

int UsbdevfsDevice::Discard(Client& state, UMockdevIoctlData* arg) {
  // The argument is the URB's address itself.
  const auto address = reinterpret_cast<gulong>(*As<void*>(arg));
  // Searches the unanswered URBs alone. One that has completed meanwhile gives EINVAL and is still
  // there to be reaped with its real result.
  const auto found = std::find_if(state.unanswered.begin(), state.unanswered.end(),
                                  [&](const Urb& urb) { return urb.urb->client_addr == address; });
  if (found == state.unanswered.end()) return EINVAL;
  // The status for a URB cancelled by its owner. It moves to the completed queue because the
  // client still has to reap it.
  found->status = -ENOENT;
  state.completed.push_back(std::move(*found));
  state.unanswered.erase(found);
  return 0;
}

// Handles the plain claim and the one that detaches a driver first; both end in ClaimFor.
int UsbdevfsDevice::Claim(Client& state, UMockdevIoctlData* arg, ResolvedMemory& memory,
                          bool disconnectDriver) {
  if (!disconnectDriver) {
    UMockdevIoctlData* number = memory.Get(arg, 0, sizeof(unsigned int));
    if (number == nullptr) return EFAULT;
    return ClaimFor(state, static_cast<std::uint8_t>(*As<unsigned int>(number)));
  }
  UMockdevIoctlData* request = memory.Get(arg, 0, sizeof(usbdevfs_disconnect_claim));
  if (request == nullptr) return EFAULT;
  const usbdevfs_disconnect_claim& claim = *As<usbdevfs_disconnect_claim>(request);
  const auto interfaceNumber = static_cast<std::uint8_t>(claim.interface);
  const auto bound = drivers_.find(interfaceNumber);
  if (bound != drivers_.end()) {
    // The flags limit which driver may be detached. With usbserial_generic bound and "usbfs"
    // named, IF_DRIVER gives EBUSY, while EXCEPT_DRIVER goes on to detach it.
    const bool named = bound->second == claim.driver;
    if ((claim.flags & USBDEVFS_DISCONNECT_CLAIM_IF_DRIVER) != 0 && !named) return EBUSY;
    if ((claim.flags & USBDEVFS_DISCONNECT_CLAIM_EXCEPT_DRIVER) != 0 && named) return EBUSY;
    // Has to precede ClaimFor, which refuses an interface that still has a driver. Releasing the
    // interface later does not bring the driver back.
    drivers_.erase(bound);
  }
  return ClaimFor(state, interfaceNumber);
}

// Claiming again what this client already holds succeeds and changes nothing. That check comes
// before the loop, which also visits this client's own entry.
int UsbdevfsDevice::ClaimFor(Client& state, std::uint8_t interfaceNumber) {
  if (Interface(interfaceNumber) == nullptr) return ENOENT;
  if (state.claimed.count(interfaceNumber) != 0) return 0;
  if (drivers_.count(interfaceNumber) != 0) return EBUSY;
  for (const auto& [client, other] : clients_) {
    if (other.claimed.count(interfaceNumber) != 0) return EBUSY;
  }
  state.claimed.insert(interfaceNumber);
  return 0;
}

int UsbdevfsDevice::Release(Client& state, UMockdevIoctlData* arg, ResolvedMemory& memory) {
  UMockdevIoctlData* number = memory.Get(arg, 0, sizeof(unsigned int));
  if (number == nullptr) return EFAULT;
  const auto interfaceNumber = static_cast<std::uint8_t>(*As<unsigned int>(number));
  if (Interface(interfaceNumber) == nullptr) return ENOENT;
  // EINVAL if this client does not hold the interface, even when another one does.
  return state.claimed.erase(interfaceNumber) != 0 ? 0 : EINVAL;
}

int UsbdevfsDevice::GetDriver(UMockdevIoctlData* arg, ResolvedMemory& memory) {
  UMockdevIoctlData* request = memory.Get(arg, 0, sizeof(usbdevfs_getdriver));
  if (request == nullptr) return EFAULT;
  usbdevfs_getdriver& query = *As<usbdevfs_getdriver>(request);
  const auto bound = drivers_.find(static_cast<std::uint8_t>(query.interface));
  // ENODATA is how usbfs says that no driver is bound.
  if (bound == drivers_.end()) return ENODATA;
  // Cuts a name that is too long for the fixed field and still ends it with a zero.
  std::snprintf(query.driver, sizeof query.driver, "%s", bound->second.c_str());
  return 0;
}

int UsbdevfsDevice::ClearHalt(Client& state, UMockdevIoctlData* arg, ResolvedMemory& memory) {
  UMockdevIoctlData* number = memory.Get(arg, 0, sizeof(unsigned int));
  if (number == nullptr) return EFAULT;
  const auto endpoint = static_cast<std::uint8_t>(*As<unsigned int>(number));
  std::uint8_t interfaceNumber = 0;
  if (Endpoint(endpoint, &interfaceNumber) == nullptr) return ENOENT;
  // Like a transfer, this claims the interface if nobody has it.
  if (const int error = ClaimFor(state, interfaceNumber)) return error;
  // Clearing an endpoint that is not halted succeeds too.
  halted_.erase(endpoint);
  return 0;
}

const kit::InterfaceInfo* UsbdevfsDevice::Interface(std::uint8_t number) const {
  for (const kit::InterfaceInfo& interface : info_.interfaces) {
    if (interface.number == number) return &interface;
  }
  return nullptr;
}

// Looks at the active setting of each interface, so endpoints of other settings count as absent.
// The address includes the direction bit, which keeps 0x01 and 0x81 apart. The interface number is
// written when there is a match and left alone otherwise.
const WDU_ENDPOINT_DESCRIPTOR* UsbdevfsDevice::Endpoint(std::uint8_t address,
                                                        std::uint8_t* interfaceNumber) const {
  for (const kit::InterfaceInfo& interface : info_.interfaces) {
    for (const WDU_ENDPOINT_DESCRIPTOR& endpoint :
         interface.altSettings[interface.activeAltSetting].endpoints) {
      if (endpoint.bEndpointAddress == address) {
        *interfaceNumber = interface.number;
        return &endpoint;
      }
    }
  }
  return nullptr;
}

// Resets the pointers so that a second call on the same URB releases nothing.
void UsbdevfsDevice::Free(Urb& urb) {
  if (urb.urb != nullptr) g_object_unref(urb.urb);
  if (urb.buffer != nullptr) g_object_unref(urb.buffer);
  urb.urb = nullptr;
  urb.buffer = nullptr;
}

}  // namespace corvane::usbtest
