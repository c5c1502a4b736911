// SPDX-License-Identifier: Apache-2.0
#include "flash/load_image.h"

#include "flash/step_failure.h"
#include "image/image_file.h"

namespace corvane {

namespace {

// Reads the image file into a heap buffer and translates the reader's failures into the run's own,
// shown through the view. The buffer is allocated in a callback that receives the length from
// ReadImageFile; `image` owns the block and the reader gets only a raw pointer.
FlashOutcome Refuse(FlashView& view, const ImageFileRead& read) {
  switch (read.failure) {
    case ImageFileFailure::CannotOpen:
      return Fail(view, FlashFailure::CannotOpenFile);
    case ImageFileFailure::SystemError:
      return FailWithSystemError(view, read.error);
    case ImageFileFailure::Size:
      return Fail(view, FlashFailure::FileSize);
    case ImageFileFailure::NoMemory:
      return Fail(view, FlashFailure::NoImageMemory);
    case ImageFileFailure::ShortRead:
    // LoadImage calls Refuse only for a failure, so None is not expected here; it would be shown
    // as a read error.
    case ImageFileFailure::None:
      break;
  }
  return Fail(view, FlashFailure::ReadError);
}

}  // namespace

FlashOutcome LoadImage(FlashView& view, ReadOnlyFile& file, const std::string& path,
                       ImageInMemory& image) {
  view.ShowStage(FlashStage::Opening);
  const ImageFileRead read = ReadImageFile(file, path, [&](std::uint32_t length) {
    image.bytes = AllocateBuffer(length);
    // The bytes are read as soon as there is room for them.
    if (image.bytes) view.ShowStage(FlashStage::Reading);
    return image.bytes.get();
  });
  if (read.failure != ImageFileFailure::None) return Refuse(view, read);
  // Set only after a complete read. A failed load can leave `bytes` allocated with `length`
  // unchanged, so `image` is usable only on success.
  image.length = static_cast<std::uint32_t>(read.fileLength);
  return FlashOutcome{};
}

}  // namespace corvane
