// SPDX-License-Identifier: Apache-2.0
#include "sim/camera_commands.h"

#include "platform/clock.h"
#include "wire/camera_info.h"
#include "wire/download_words.h"
#include "wire/program_status.h"

namespace corvane::sim {
namespace {

// Turns a block the host writes into at most one pending reply, which the next read uses up.
// Written tries the block as an identity request, then as a command packet; a command must pass
// the address check, the payload check and any planned unplug before Respond acts on it. A
// download spans two blocks: BeginDownload records the announced length, and DownloadData compares
// the image with it and hands the block to the flash.
std::vector<std::uint8_t> Word(std::int32_t word) {
  const wire::DownloadWordBytes bytes = wire::EncodeReplyWord(word);
  return {bytes.begin(), bytes.end()};
}

template <std::size_t N>
std::vector<std::uint8_t> Bytes(const std::array<std::uint8_t, N>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// Whether the code is a command and the payload the one it takes.
bool PayloadFits(const wire::CommandPacket& packet) {
  switch (packet.code) {
    case wire::CMD_GET_INFO:
    case wire::CMD_GET_PROGRAM_STATUS:
    case wire::CMD_READ_BACK:
      return packet.payload.empty();
    case wire::CMD_BEGIN_DOWNLOAD:
      return packet.payload.size() == wire::kDownloadWordSize;
    case wire::CMD_DOWNLOAD_DATA:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool CameraCommands::AcceptsWrite(std::uint32_t length) {
  // The longest block is CMD_DOWNLOAD_DATA carrying an image that fills the flash.
  return length <= wire::CommandPacket::kHeaderSize + std::uint64_t{flash_.capacity()};
}

void CameraCommands::Written(CameraBlock block) {
  DropReply();
  block_ = std::move(block);
  if (const wire::IdentityReplyLayout* layout = wire::DecodeIdentityRequest(block_)) {
    Identity(*layout);
  } else if (const std::optional<wire::CommandPacket> packet = wire::DecodeCommandPacket(block_)) {
    Command(*packet);
  } else {
    ++counters_.refusedBlocks;
  }
  block_ = {};
}

std::optional<ReplyReader> CameraCommands::Reply(std::uint32_t length) {
  std::optional<PendingReply> reply = std::move(reply_);
  DropReply();
  if (!reply) return std::nullopt;
  if (reply->readBack) {
    if (length > flash_.capacity()) return std::nullopt;
    // The flash as it stands when the read starts, read piece by piece
    // rather than copied whole.
    const std::uint64_t nowMs = clock::NowMs();
    return [this, nowMs](std::uint32_t offset, std::span<std::uint8_t> out) {
      flash_.CopyOut(offset, out, nowMs);
    };
  }
  if (reply->bytes.size() != length) return std::nullopt;
  identityRead_ = reply->identity;
  return HeldReply(std::move(reply->bytes));
}

bool CameraCommands::TakeIdentityRead() {
  const bool taken = identityRead_;
  identityRead_ = false;
  return taken;
}

void CameraCommands::SetIdentityStatus(std::uint8_t request, std::int32_t status, int times) {
  identityStatus_[request] = PlannedStatus{status, times};
}

bool CameraCommands::TakeUnplug() {
  const bool unplug = unplug_;
  unplug_ = false;
  return unplug;
}

void CameraCommands::Identity(const wire::IdentityReplyLayout& layout) {
  ++counters_.identityRequests[layout.request];
  std::int32_t status = 0;
  if (PlannedStatus& planned = identityStatus_[layout.request]; planned.times > 0) {
    --planned.times;
    status = planned.status;
  }
  const std::uint32_t value =
      layout.request == wire::REQ_DEVICE_NUMBER ? settings_.deviceNumber : settings_.linkTag;
  reply_ = PendingReply{false, wire::EncodeIdentityReply(layout, {status, value}), true};
}

void CameraCommands::Command(const wire::CommandPacket& packet) {
  // A wrongly addressed packet stops here, so it neither counts as a command nor brings a planned
  // unplug closer.
  if (packet.linkTag != settings_.linkTag || packet.deviceNumber != settings_.deviceNumber ||
      !Act(packet))
    ++counters_.refusedBlocks;
}

bool CameraCommands::Act(const wire::CommandPacket& packet) {
  if (!PayloadFits(packet)) return false;
  ++counters_.commands[packet.code];
  // A command struck by an unplug has been counted and is not refused, but it leaves no reply.
  if (!UnplugStrikes(packet.code)) Respond(packet);
  return true;
}

void CameraCommands::Respond(const wire::CommandPacket& packet) {
  switch (packet.code) {
    case wire::CMD_GET_INFO:
      Answer(Bytes(wire::EncodeCameraInfo(settings_.info)));
      break;
    case wire::CMD_GET_PROGRAM_STATUS:
      Answer(Bytes(wire::EncodeProgramStatus(flash_.Status(clock::NowMs()))));
      break;
    case wire::CMD_READ_BACK:
      reply_ = PendingReply{true, {}};
      break;
    case wire::CMD_BEGIN_DOWNLOAD:
      Answer(Word(BeginDownload(*wire::DecodeImageLength(packet.payload))));
      break;
    case wire::CMD_DOWNLOAD_DATA:
      Answer(Word(DownloadData(packet.payload.size())));
      break;
  }
}

std::int32_t CameraCommands::BeginDownload(std::uint32_t length) {
  std::int32_t word =
      length == 0 || length > flash_.capacity() ? kDownloadTooLarge : kDownloadAccepted;
  if (beginReply_) word = *beginReply_;
  if (word >= 0) {
    announced_ = length;
  } else {
    // A refused announcement also cancels an earlier accepted one.
    announced_.reset();
  }
  return word;
}

std::int32_t CameraCommands::DownloadData(std::size_t imageSize) {
  std::int32_t word = kDownloadAccepted;
  if (!announced_) {
    word = kDownloadNotAnnounced;
  } else if (imageSize != *announced_) {
    word = kDownloadLengthMismatch;
  }
  if (dataReply_) word = *dataReply_;
  // Cleared whether or not the image is accepted, so the next one needs its own
  // CMD_BEGIN_DOWNLOAD.
  announced_.reset();
  if (word >= 0) {
    // The block goes over whole, with the header size alongside, because the image starts behind
    // the packet header.
    flash_.StartProgramming(std::move(block_), wire::CommandPacket::kHeaderSize, clock::NowMs());
  }
  return word;
}

bool CameraCommands::UnplugStrikes(std::uint16_t code) {
  auto it = unplugAt_.find(code);
  if (it == unplugAt_.end()) return false;
  // Compares the count before lowering it: with skip 2, the first two arrivals see 2 and 1 and
  // pass, and the third sees 0 and strikes. The entry is then erased, so a plan strikes once.
  if (it->second-- > 0) return false;
  unplugAt_.erase(it);
  unplug_ = true;
  return true;
}

}  // namespace corvane::sim
