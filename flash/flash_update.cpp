#include "flash/flash_update.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "flash/flash_messages.h"
#include "flash/programming_wait.h"
#include "image/check_image_integrity.h"
#include "image/identify_image.h"
#include "link/protocol.h"
#include "platform/file.h"
#include "platform/heap.h"

namespace corvane {

namespace {

struct HeapRelease {
  void operator()(std::uint8_t* block) const { heap::Free(block); }
};
using HeapBuffer = std::unique_ptr<std::uint8_t, HeapRelease>;

HeapBuffer AllocateBuffer(std::uint32_t length) {
  return HeapBuffer(static_cast<std::uint8_t*>(heap::Allocate(length)));
}

FlashOutcome Fail(FlashView& view, FlashFailure failure) {
  view.ShowFailure(failure, std::string(FailureMessage(failure)));
  return FlashOutcome{failure, std::nullopt};
}

FlashOutcome FailWithSystemError(FlashView& view, const FileError& error) {
  view.ShowFailure(FlashFailure::FileSystemError, error.text);
  return FlashOutcome{FlashFailure::FileSystemError, std::nullopt};
}

// Every stage up to the verdict. Each failure shows its message while the
// buffers are still held; they are released on the way out, before the
// clean-up. The file stays the caller's, which closes it in the clean-up.
FlashOutcome RunStages(FlashView& view, ReadOnlyFile& file) {
  const RequestOrFailure asked = view.ReadRequest();
  if (!asked.request) return Fail(view, asked.failure);
  const std::string& path = asked.request->path;
  const std::uint32_t deviceNumber = asked.request->deviceNumber;

  view.ShowStage(FlashStage::Opening);
  if (file.Open(path)) return Fail(view, FlashFailure::CannotOpenFile);
  std::uint64_t fileLength = 0;
  if (const FileError error = file.Length(&fileLength)) return FailWithSystemError(view, error);
  // The checks and the camera take 32-bit lengths: a longer file is refused
  // rather than handled under a length that wrapped.
  if (fileLength == 0 || fileLength > std::numeric_limits<std::uint32_t>::max()) {
    return Fail(view, FlashFailure::FileSize);
  }
  const auto length = static_cast<std::uint32_t>(fileLength);

  HeapBuffer image = AllocateBuffer(length);
  if (!image) return Fail(view, FlashFailure::NoImageMemory);
  view.ShowStage(FlashStage::Reading);
  std::uint64_t got = 0;
  if (const FileError error = file.Read(image.get(), length, &got)) {
    return FailWithSystemError(view, error);
  }
  if (got < length) return Fail(view, FlashFailure::ReadError);
  if (const FileError error = file.Close()) return FailWithSystemError(view, error);

  view.ShowStage(FlashStage::Checking);
  std::int32_t imageFamily = 0;
  if (Failed(IdentifyImage(image.get(), length, &imageFamily))) {
    return Fail(view, FlashFailure::InvalidFile);
  }
  std::int32_t valid = 0;
  if (Failed(CheckImageIntegrity(image.get(), length, imageFamily, &valid)) || valid == 0) {
    return Fail(view, FlashFailure::WrongChecksum);
  }

  view.ShowStage(FlashStage::Contacting);
  std::int32_t cameraFamily = 0;
  if (Failed(QueryCameraFamily(deviceNumber, &cameraFamily))) {
    return Fail(view, FlashFailure::CannotContactCamera);
  }
  if (cameraFamily != imageFamily) return Fail(view, FlashFailure::IncompatibleCamera);

  view.ShowStage(FlashStage::Downloading);
  if (Failed(DownloadImage(deviceNumber, image.get(), length))) {
    return Fail(view, FlashFailure::DownloadFailed);
  }

  WaitWhileProgramming(view, deviceNumber);
  // However the wait ended, the read-back alone decides.
  view.SetProgress(0);
  view.ShowStage(FlashStage::Verifying);

  HeapBuffer readBack = AllocateBuffer(length);
  if (!readBack) return Fail(view, FlashFailure::NoVerificationMemory);
  std::memset(readBack.get(), 0, length);
  if (Failed(ReadBackFlash(deviceNumber, readBack.get(), length))) {
    return Fail(view, FlashFailure::ReadBackFailed);
  }
  for (std::uint32_t offset = 0; offset < length; ++offset) {
    if (image.get()[offset] != readBack.get()[offset]) {
      FlashOutcome outcome = Fail(view, FlashFailure::VerificationFailed);
      outcome.firstDifference =
          FlashDifference{offset, image.get()[offset], readBack.get()[offset]};
      return outcome;
    }
  }

  view.ShowStage(FlashStage::Verified);
  return FlashOutcome{};
}

}  // namespace

FlashOutcome RunFlashUpdate(FlashView& view) {
  ReadOnlyFile file;
  const FlashOutcome outcome = RunStages(view, file);

  file.Abort();
  if (outcome.succeeded()) {
    view.ShowSuccess(std::string(kSuccessMessage), std::string(kSuccessCaption));
  }
  view.SetProgress(0);
  view.ClearStatus();
  return outcome;
}

}  // namespace corvane
