// SPDX-License-Identifier: Apache-2.0
#pragma once
// A virtual camera: the camera's side of the USB wire, byte for byte, as the
// host's framing, requests and commands expect it. It knows nothing of what
// carries it (the simulated bus, or an emulated usbdevfs device); transfers
// may arrive on any thread, and every call, fault planning included, is
// thread-safe.
//
// Bulk OUT 0x01 and bulk IN 0x81 of interface 3 carry the framed link.
// A camera with an identityDelayMs waits that long (outside its lock, so a
// link reset still gets through) before it answers the read of an identity
// reply. Control requests: the vendor reset (41 00 0000 0300 0000) puts the link
// back to waiting for a header and drops an unread reply; any other request
// stalls.
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "kit/simulated/device_peer.h"
#include "sim/camera_commands.h"
#include "sim/camera_counters.h"
#include "sim/camera_faults.h"
#include "sim/camera_settings.h"
#include "sim/flash_memory.h"
#include "sim/framed_link.h"

namespace corvane::sim {

class VirtualCamera : public kit::DevicePeer {
 public:
  explicit VirtualCamera(CameraSettings settings);
  VirtualCamera(const VirtualCamera&) = delete;
  VirtualCamera& operator=(const VirtualCamera&) = delete;

  kit::DeviceInfo Descriptors() const override;
  kit::PeerAnswer BulkOut(std::uint8_t endpoint, const std::uint8_t* data,
                          std::uint32_t size) override;
  kit::PeerAnswer BulkIn(std::uint8_t endpoint, std::uint8_t* data, std::uint32_t size) override;
  kit::PeerAnswer Control(const kit::SetupPacket& setup, std::uint8_t* data) override;
  void SetUnplugHandler(std::function<void()> unplug) override;

  const CameraSettings& settings() const { return settings_; }

  // Faults. A planned transfer fault strikes once; several may be planned.
  void FailTransfer(const TransferFault& fault);
  // The next `times` replies to REQ_DEVICE_NUMBER or REQ_LINK_TAG carry
  // `status` instead of 0.
  void SetIdentityStatus(std::uint8_t request, std::int32_t status, int times = 1);
  // Reply words for the download commands in place of the camera's own
  // (nothing: the camera decides again).
  void SetBeginDownloadReply(std::optional<std::int32_t> word);
  void SetDownloadDataReply(std::optional<std::int32_t> word);
  // A programming state reported instead of 1 and 2.
  void ReportProgramState(std::optional<std::uint8_t> state);
  // Programming stops at this percentage and never finishes.
  void StopProgrammingAt(std::optional<std::uint8_t> percent);
  // Once programmed, the status answers this percentage in place of 100.
  void ReportDoneAs(std::optional<std::uint8_t> percent);
  // A flash cell that stores whatever is programmed into it inverted.
  void SetDefectiveFlashByte(std::uint32_t offset);
  // The flash holds `content` from its start before any download.
  void PreloadFlash(std::vector<std::uint8_t> content);
  // The camera pulls itself out when command `code` arrives for the
  // (skip + 1)-th time from now, before acting on it.
  void UnplugAtCommand(std::uint16_t code, int skip = 0);
  // The next `times` reset requests stall and change nothing.
  void StallResets(int times);

  // What the camera saw and holds.
  CameraCounters Counters() const;
  // The first `length` bytes of the flash as a read-back would show them now.
  std::vector<std::uint8_t> Flash(std::uint32_t length) const;
  ProgramStatus Programming() const;

 private:
  // Waits out identityDelayMs when this read fetches an identity reply.
  void AnswerIdentityLate();
  // The planned fault that strikes this transfer, if any.
  std::optional<TransferFault> Strike(LinkDirection direction);
  // Applies a fault other than Short; tells whether the camera must pull out.
  kit::PeerAnswer Suffer(const TransferFault& fault, bool* unplug);
  // Calls the unplug handler outside the lock when asked to.
  kit::PeerAnswer Finish(kit::PeerAnswer answer, bool unplug);

  const CameraSettings settings_;
  mutable std::mutex mutex_;
  FlashMemory flash_;
  CameraCounters counters_;
  CameraCommands commands_;
  FramedLink link_;
  std::deque<TransferFault> faults_;
  int stalledResets_ = 0;
  std::function<void()> unplug_;
};

}  // namespace corvane::sim
