#include "sim/camera_commands.h"

#include <algorithm>

#include "platform/clock.h"

namespace corvane::sim {
namespace {

constexpr std::uint8_t kMarker = 0x4F;
constexpr std::size_t kPacketHeader = 9;

std::uint32_t ReadLE(const std::uint8_t* p, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

void AppendLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> Word(std::int32_t word) {
  std::vector<std::uint8_t> bytes;
  AppendLE(bytes, static_cast<std::uint32_t>(word), 4);
  return bytes;
}

}  // namespace

bool CameraCommands::AcceptsWrite(std::uint32_t length) {
  // The longest block is CMD_DOWNLOAD_DATA carrying an image that fills the flash.
  return length <= kPacketHeader + std::uint64_t{flash_.capacity()};
}

void CameraCommands::Written(std::vector<std::uint8_t> block) {
  reply_.reset();
  if (block.size() == 1 && (block[0] == REQ_DEVICE_NUMBER || block[0] == REQ_LINK_TAG)) {
    Identity(block[0]);
  } else if (block.size() >= kPacketHeader && block[0] == kMarker) {
    Command(block);
  } else {
    ++counters_.refusedBlocks;
  }
}

std::optional<std::vector<std::uint8_t>> CameraCommands::Reply(std::uint32_t length) {
  std::optional<PendingReply> reply = std::move(reply_);
  reply_.reset();
  if (!reply) return std::nullopt;
  if (reply->readBack) {
    if (length > flash_.capacity()) return std::nullopt;
    return flash_.Read(length, clock::NowMs());
  }
  if (reply->bytes.size() != length) return std::nullopt;
  return std::move(reply->bytes);
}

void CameraCommands::SetIdentityStatus(std::uint8_t request, std::int32_t status, int times) {
  identityStatus_[request] = PlannedStatus{status, times};
}

bool CameraCommands::TakeUnplug() {
  const bool unplug = unplug_;
  unplug_ = false;
  return unplug;
}

void CameraCommands::Identity(std::uint8_t request) {
  ++counters_.identityRequests[request];
  std::int32_t status = 0;
  if (PlannedStatus& planned = identityStatus_[request]; planned.times > 0) {
    --planned.times;
    status = planned.status;
  }
  std::vector<std::uint8_t> reply = Word(status);
  if (request == REQ_DEVICE_NUMBER) {
    AppendLE(reply, settings_.deviceNumber, 4);
  } else {
    AppendLE(reply, settings_.linkTag, 2);
  }
  Answer(std::move(reply));
}

void CameraCommands::Command(const std::vector<std::uint8_t>& packet) {
  const auto linkTag = static_cast<std::uint16_t>(ReadLE(&packet[1], 2));
  const std::uint32_t deviceNumber = ReadLE(&packet[3], 4);
  const auto code = static_cast<std::uint16_t>(ReadLE(&packet[7], 2));
  if (linkTag != settings_.linkTag || deviceNumber != settings_.deviceNumber) {
    ++counters_.refusedBlocks;
    return;
  }
  const std::size_t payload = packet.size() - kPacketHeader;
  const bool noPayload = payload == 0;
  switch (code) {
    case CMD_GET_INFO:
    case CMD_GET_PROGRAM_STATUS:
    case CMD_READ_BACK:
      if (!noPayload) break;
      ++counters_.commands[code];
      if (UnplugStrikes(code)) return;
      if (code == CMD_GET_INFO) {
        std::vector<std::uint8_t> info(kCameraInfoSize, 0);
        std::copy_n(settings_.info.begin(), std::min(settings_.info.size(), kCameraInfoSize),
                    info.begin());
        Answer(std::move(info));
      } else if (code == CMD_GET_PROGRAM_STATUS) {
        const ProgramStatus status = flash_.Status(clock::NowMs());
        Answer({status.state, status.percent});
      } else {
        reply_ = PendingReply{true, {}};
      }
      return;
    case CMD_BEGIN_DOWNLOAD:
      if (payload != 4) break;
      ++counters_.commands[code];
      if (UnplugStrikes(code)) return;
      Answer(Word(BeginDownload(ReadLE(&packet[kPacketHeader], 4))));
      return;
    case CMD_DOWNLOAD_DATA:
      ++counters_.commands[code];
      if (UnplugStrikes(code)) return;
      Answer(Word(
          DownloadData(std::vector<std::uint8_t>(packet.begin() + kPacketHeader, packet.end()))));
      return;
    default:
      break;
  }
  ++counters_.refusedBlocks;
}

std::int32_t CameraCommands::BeginDownload(std::uint32_t length) {
  std::int32_t word =
      length == 0 || length > flash_.capacity() ? kDownloadTooLarge : kDownloadAccepted;
  if (beginReply_) word = *beginReply_;
  if (word >= 0) {
    announced_ = length;
  } else {
    announced_.reset();
  }
  return word;
}

std::int32_t CameraCommands::DownloadData(std::vector<std::uint8_t> image) {
  std::int32_t word = kDownloadAccepted;
  if (!announced_) {
    word = kDownloadNotAnnounced;
  } else if (image.size() != *announced_) {
    word = kDownloadLengthMismatch;
  }
  if (dataReply_) word = *dataReply_;
  announced_.reset();
  if (word >= 0) flash_.StartProgramming(std::move(image), clock::NowMs());
  return word;
}

bool CameraCommands::UnplugStrikes(std::uint16_t code) {
  auto it = unplugAt_.find(code);
  if (it == unplugAt_.end()) return false;
  if (it->second-- > 0) return false;
  unplugAt_.erase(it);
  unplug_ = true;
  return true;
}

}  // namespace corvane::sim
