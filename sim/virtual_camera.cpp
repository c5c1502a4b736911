// SPDX-License-Identifier: Apache-2.0
#include "sim/virtual_camera.h"

#include "platform/clock.h"
#include "sim/camera_descriptors.h"
#include "wire/reset_request.h"

namespace corvane::sim {
namespace {

using kit::PeerAnswer;

// Carries the host's USB transfers to the framed link, after giving planned faults the chance to
// strike. BulkOut and BulkIn ask Strike for a fault: Short only limits the count passed to the
// link, while the other kinds go through Suffer, which resets the link and moves no data. One
// mutex guards the link, commands, flash, counters and faults. Strike and Suffer expect it held;
// AnswerIdentityLate and Finish lock it themselves and must be called without it.
bool IsLinkReset(const kit::SetupPacket& s) {
  return wire::SetupPacketFields{s.bmRequestType, s.bRequest, s.wValue, s.wIndex, s.wLength} ==
         wire::kResetRequest;
}

// The wildcard counts on the fault's side only: a fault with phase Any and direction In matches a
// BulkIn in whatever phase, but no BulkOut.
bool Matches(const TransferFault& fault, LinkPhase phase, LinkDirection direction) {
  return (fault.phase == LinkPhase::Any || fault.phase == phase) &&
         (fault.direction == LinkDirection::Any || fault.direction == direction);
}

}  // namespace

// commands_ is given flash_ and counters_, and link_ is given commands_, so the class must declare
// them in that order: members are initialised in declaration order, whatever this list says.
VirtualCamera::VirtualCamera(CameraSettings settings)
    : settings_(std::move(settings)),
      flash_(settings_.flashCapacity, settings_.programmingMs),
      commands_(settings_, flash_, counters_),
      link_(commands_, settings_.stepSize) {}

kit::DeviceInfo VirtualCamera::Descriptors() const {
  return CameraDescriptors(settings_.productId);
}

PeerAnswer VirtualCamera::BulkOut(std::uint8_t endpoint, const std::uint8_t* data,
                                  std::uint32_t size) {
  bool unplug = false;
  PeerAnswer answer;
  {
    std::lock_guard lock(mutex_);
    if (endpoint != kLinkOutEndpoint) return PeerAnswer{PeerAnswer::Kind::Stall, 0};
    // Asked after the endpoint check, so a transfer to another endpoint uses up no planned fault.
    const std::optional<TransferFault> fault = Strike(LinkDirection::Out);
    if (fault && fault->kind != TransferFault::Kind::Short) {
      answer = Suffer(*fault, &unplug);
    } else {
      std::optional<std::uint32_t> limit;
      if (fault) limit = fault->shortCount;
      answer = link_.Out(data, size, limit);
      // Taken under the same lock as the Out before it, so no other thread's transfer comes
      // between; the handler itself waits for Finish.
      unplug = commands_.TakeUnplug();
    }
  }
  return Finish(answer, unplug);
}

PeerAnswer VirtualCamera::BulkIn(std::uint8_t endpoint, std::uint8_t* data, std::uint32_t size) {
  // Must come before the lock below, because the helper locks the same non-recursive mutex.
  if (endpoint == kLinkInEndpoint) AnswerIdentityLate();
  bool unplug = false;
  PeerAnswer answer;
  {
    std::lock_guard lock(mutex_);
    if (endpoint != kLinkInEndpoint) {
      // Nothing ever comes on the status endpoint.
      return PeerAnswer{PeerAnswer::Kind::Timeout, 0};
    }
    const std::optional<TransferFault> fault = Strike(LinkDirection::In);
    if (fault && fault->kind != TransferFault::Kind::Short) {
      answer = Suffer(*fault, &unplug);
    } else {
      std::optional<std::uint32_t> limit;
      if (fault) limit = fault->shortCount;
      answer = link_.In(data, size, limit);
    }
  }
  return Finish(answer, unplug);
}

PeerAnswer VirtualCamera::Control(const kit::SetupPacket& setup, std::uint8_t*) {
  std::lock_guard lock(mutex_);
  if (!IsLinkReset(setup)) return PeerAnswer{PeerAnswer::Kind::Stall, 0};
  // Counted before the stall check, so stalled resets show in the counters too.
  ++counters_.resets;
  if (stalledResets_ > 0) {
    --stalledResets_;
    return PeerAnswer{PeerAnswer::Kind::Stall, 0};
  }
  link_.Reset();
  commands_.DropReply();
  return PeerAnswer{PeerAnswer::Kind::Ok, 0};
}

void VirtualCamera::SetUnplugHandler(std::function<void()> unplug) {
  std::lock_guard lock(mutex_);
  unplug_ = std::move(unplug);
}

void VirtualCamera::AnswerIdentityLate() {
  if (settings_.identityDelayMs == 0) return;
  {
    std::lock_guard lock(mutex_);
    // The order matters: TakeIdentityRead is called only in the Answer phase, so a read in another
    // phase does not touch it.
    if (link_.phase() != LinkPhase::Answer || !commands_.TakeIdentityRead()) return;
  }
  // A reset may drop the reply during this sleep; BulkIn then locks again and goes by the link's
  // phase at that moment.
  clock::Sleep(settings_.identityDelayMs);
}

std::optional<TransferFault> VirtualCamera::Strike(LinkDirection direction) {
  const LinkPhase phase = link_.phase();
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (!Matches(*it, phase, direction)) continue;
    // With skip 2, two matching transfers pass (2 to 1, 1 to 0) and the third is struck. The
    // search goes on after a count, so one transfer can count down several faults and still be
    // struck by a later one.
    if (it->skip > 0) {
      --it->skip;
      continue;
    }
    // Copied first, because erase destroys the element.
    TransferFault fault = *it;
    faults_.erase(it);
    // The faults behind this one wait: this transfer was not let through.
    return fault;
  }
  return std::nullopt;
}

PeerAnswer VirtualCamera::Suffer(const TransferFault& fault, bool* unplug) {
  // The framed transfer under way is lost with the failed transfer.
  link_.Reset();
  switch (fault.kind) {
    case TransferFault::Kind::Stall:
      return PeerAnswer{PeerAnswer::Kind::Stall, 0};
    case TransferFault::Kind::Timeout:
      return PeerAnswer{PeerAnswer::Kind::Timeout, 0};
    // Only the flag is set, since the lock is held here; the transfer ends in the Error below and
    // Finish calls the handler.
    case TransferFault::Kind::Unplug:
      *unplug = true;
      break;
    case TransferFault::Kind::Error:
    case TransferFault::Kind::Short:
      break;
  }
  return PeerAnswer{PeerAnswer::Kind::Error, 0};
}

PeerAnswer VirtualCamera::Finish(PeerAnswer answer, bool unplug) {
  if (unplug) {
    std::function<void()> handler;
    {
      std::lock_guard lock(mutex_);
      // Copied under the lock and called after it, so another thread can replace the handler
      // meanwhile and a handler that calls back into the camera does not deadlock.
      handler = unplug_;
    }
    if (handler) handler();
  }
  return answer;
}

void VirtualCamera::FailTransfer(const TransferFault& fault) {
  std::lock_guard lock(mutex_);
  faults_.push_back(fault);
}

void VirtualCamera::SetIdentityStatus(std::uint8_t request, std::int32_t status, int times) {
  std::lock_guard lock(mutex_);
  commands_.SetIdentityStatus(request, status, times);
}

void VirtualCamera::SetBeginDownloadReply(std::optional<std::int32_t> word) {
  std::lock_guard lock(mutex_);
  commands_.SetBeginDownloadReply(word);
}

void VirtualCamera::SetDownloadDataReply(std::optional<std::int32_t> word) {
  std::lock_guard lock(mutex_);
  commands_.SetDownloadDataReply(word);
}

void VirtualCamera::ReportProgramState(std::optional<std::uint8_t> state) {
  std::lock_guard lock(mutex_);
  flash_.ReportState(state);
}

void VirtualCamera::StopProgrammingAt(std::optional<std::uint8_t> percent) {
  std::lock_guard lock(mutex_);
  flash_.StopAt(percent);
}

void VirtualCamera::ReportDoneAs(std::optional<std::uint8_t> percent) {
  std::lock_guard lock(mutex_);
  flash_.ReportDoneAs(percent);
}

void VirtualCamera::SetDefectiveFlashByte(std::uint32_t offset) {
  std::lock_guard lock(mutex_);
  flash_.SetDefectiveByte(offset);
}

void VirtualCamera::PreloadFlash(std::vector<std::uint8_t> content) {
  std::lock_guard lock(mutex_);
  flash_.Preload(std::move(content));
}

void VirtualCamera::UnplugAtCommand(std::uint16_t code, int skip) {
  std::lock_guard lock(mutex_);
  commands_.UnplugAtCommand(code, skip);
}

void VirtualCamera::StallResets(int times) {
  std::lock_guard lock(mutex_);
  stalledResets_ = times;
}

CameraCounters VirtualCamera::Counters() const {
  std::lock_guard lock(mutex_);
  CameraCounters counters = counters_;
  // The link keeps this count itself, so it is filled into the copy rather than kept in counters_.
  counters.protocolErrors = link_.protocolErrors();
  return counters;
}

std::vector<std::uint8_t> VirtualCamera::Flash(std::uint32_t length) const {
  std::lock_guard lock(mutex_);
  // Flash and Programming each read the clock anew, so two calls in a row may show different
  // moments of the same programming.
  return flash_.Read(length, clock::NowMs());
}

ProgramStatus VirtualCamera::Programming() const {
  std::lock_guard lock(mutex_);
  return flash_.Status(clock::NowMs());
}

}  // namespace corvane::sim
