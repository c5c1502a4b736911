// SPDX-License-Identifier: Apache-2.0
#include "cli/words/failure_notes.h"

#include <filesystem>

#include "link/device_table.h"
#include "platform/files/path_status_text.h"

namespace corvane::cli {
namespace {

bool Attached(std::uint32_t deviceNumber, WDU_DEVICE_HANDLE* device) {
  std::uint16_t linkTag = 0;
  return Succeeded(FindDevice(deviceNumber, device, &linkTag));
}

// Why a file cannot be opened, as far as its status tells (a missing file,
// a folder that may not be searched, a directory); empty when it is there.
std::string StatusText(const std::string& path) {
  const std::string unreachable = PathStatusText(path);
  if (!unreachable.empty()) return unreachable;
  std::error_code error;
  return std::filesystem::is_directory(path, error) ? "it is a directory, not an image file"
                                                    : std::string();
}

bool IsEmptyFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::file_size(path, error) == 0 && !error;
}

bool WithCamera(FlashFailure failure) {
  return failure == FlashFailure::CannotContactCamera || failure == FlashFailure::DownloadFailed ||
         failure == FlashFailure::ReadBackFailed;
}

}  // namespace

void FailureNotes::Entered(FlashStage stage) {
  // Before the camera is contacted no transfer is made for the run.
  if (stage < FlashStage::Contacting) return;
  if (!device_) Attached(deviceNumber_, &device_);
  if (device_) failures_.Forget(device_);
}

void FailureNotes::Failed(FlashFailure failure, const std::string& message) {
  facts_ = FailureFacts{};
  if (failure == FlashFailure::FileSystemError) facts_.systemText = message;
  if (failure == FlashFailure::CannotOpenFile) facts_.systemText = StatusText(path_);
  if (failure == FlashFailure::FileSize) facts_.emptyFile = IsEmptyFile(path_);
  if (!WithCamera(failure)) return;
  facts_.cause = CameraCauseWords();
  facts_.answered = !LastFailure() && StillAttached();
}

bool FailureNotes::StillAttached() const {
  WDU_DEVICE_HANDLE device = nullptr;
  // A camera plugged in again under the number is another device: the
  // run's own camera left.
  return Attached(deviceNumber_, &device) && (!device_ || device == device_);
}

std::optional<DWORD> FailureNotes::LastFailure() const {
  return device_ ? failures_.LastFailure(device_) : std::nullopt;
}

std::string FailureNotes::CameraCauseWords() const {
  return CauseWords(LastFailure(), StillAttached());
}

}  // namespace corvane::cli
