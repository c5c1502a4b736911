// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the camera makes of the blocks the host writes: the identity requests
// (0x40, 0x42) and the command packets (0x4F, linkTag, deviceNumber, code,
// payload). A request or command leaves a reply that the host's next framed
// read of the reply's size receives; CMD_READ_BACK's reply takes its size
// from that read. A packet with a wrong marker, linkTag or deviceNumber, an
// unknown code or a payload of the wrong size leaves no reply, so the read
// that follows is refused (step size 0). Each new block, and a link reset,
// drops a reply that was not read. Not thread-safe.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "sim/camera_counters.h"
#include "sim/camera_settings.h"
#include "sim/flash_memory.h"
#include "sim/framed_link.h"
#include "wire/command_packet.h"
#include "wire/identity.h"

namespace corvane::sim {

// Reply words of the download commands.
inline constexpr std::int32_t kDownloadAccepted = 0;
inline constexpr std::int32_t kDownloadTooLarge = -1;        // empty, or beyond the flash
inline constexpr std::int32_t kDownloadNotAnnounced = -2;    // no accepted CMD_BEGIN_DOWNLOAD
inline constexpr std::int32_t kDownloadLengthMismatch = -3;  // not the announced length

class CameraCommands : public FramedLink::Blocks {
 public:
  CameraCommands(const CameraSettings& settings, FlashMemory& flash, CameraCounters& counters)
      : settings_(settings), flash_(flash), counters_(counters) {}

  bool AcceptsWrite(std::uint32_t length) override;
  void Written(CameraBlock block) override;
  std::optional<ReplyReader> Reply(std::uint32_t length) override;
  void DropReply() {
    reply_.reset();
    identityRead_ = false;
  }
  // True once after the framing took an identity reply for a read.
  bool TakeIdentityRead();

  // Faults. The next `times` replies to the identity request carry `status`.
  void SetIdentityStatus(std::uint8_t request, std::int32_t status, int times);
  // Replaces the reply word of the download commands; a non-negative word
  // also accepts what the camera would refuse.
  void SetBeginDownloadReply(std::optional<std::int32_t> word) { beginReply_ = word; }
  void SetDownloadDataReply(std::optional<std::int32_t> word) { dataReply_ = word; }
  // The camera pulls itself out when command `code` arrives after `skip`
  // earlier ones, before it acts on it.
  void UnplugAtCommand(std::uint16_t code, int skip) { unplugAt_[code] = skip; }
  // True once after a planned unplug struck.
  bool TakeUnplug();

 private:
  struct PendingReply {
    bool readBack = false;
    std::vector<std::uint8_t> bytes;
    bool identity = false;
  };
  struct PlannedStatus {
    std::int32_t status = 0;
    int times = 0;
  };

  void Identity(const wire::IdentityReplyLayout& layout);
  void Command(const wire::CommandPacket& packet);
  // Acts on a well-addressed packet; false when it is no command or its
  // payload does not fit the command.
  bool Act(const wire::CommandPacket& packet);
  void Respond(const wire::CommandPacket& packet);
  void Answer(std::vector<std::uint8_t> bytes) { reply_ = PendingReply{false, std::move(bytes)}; }
  std::int32_t BeginDownload(std::uint32_t length);
  // Takes the image from the block it came in, without copying it.
  std::int32_t DownloadData(std::size_t imageSize);
  bool UnplugStrikes(std::uint16_t code);

  const CameraSettings& settings_;
  FlashMemory& flash_;
  CameraCounters& counters_;
  CameraBlock block_;  // the block being acted on
  std::optional<PendingReply> reply_;
  bool identityRead_ = false;
  std::optional<std::uint32_t> announced_;
  std::map<std::uint8_t, PlannedStatus> identityStatus_;
  std::optional<std::int32_t> beginReply_;
  std::optional<std::int32_t> dataReply_;
  std::map<std::uint16_t, int> unplugAt_;
  bool unplug_ = false;
};

}  // namespace corvane::sim
