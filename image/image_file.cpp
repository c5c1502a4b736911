// SPDX-License-Identifier: Apache-2.0
#include "image/image_file.h"

#include <limits>
#include <utility>

namespace corvane {

namespace {

// Reads a file in a fixed row of steps, the first failing one ending it through Failure, which
// stamps the reason onto the result gathered so far, so that a length already taken is still
// reported.
ImageFileRead Failure(ImageFileFailure failure, ImageFileRead read, FileError error = {}) {
  read.failure = failure;
  read.error = std::move(error);
  return read;
}

}  // namespace

ImageFileRead ReadImageFile(ReadOnlyFile& file, const std::string& path,
                            const ImageBufferFor& bufferFor) {
  ImageFileRead read;
  if (FileError error = file.Open(path)) return Failure(ImageFileFailure::CannotOpen, read, error);
  if (FileError error = file.Length(&read.fileLength)) {
    return Failure(ImageFileFailure::SystemError, read, error);
  }
  // Tested before the cast and before a buffer is requested: 4294967295 still fits, 4294967296
  // would wrap to 0.
  if (read.fileLength == 0 || read.fileLength > std::numeric_limits<std::uint32_t>::max()) {
    return Failure(ImageFileFailure::Size, read);
  }
  const auto length = static_cast<std::uint32_t>(read.fileLength);
  std::uint8_t* buffer = bufferFor(length);
  if (buffer == nullptr) return Failure(ImageFileFailure::NoMemory, read);

  std::uint64_t got = 0;
  if (FileError error = file.Read(buffer, length, &got)) {
    return Failure(ImageFileFailure::SystemError, read, error);
  }
  // A read can succeed and still deliver less, for example when the file shrank after its length
  // was taken.
  if (got < length) return Failure(ImageFileFailure::ShortRead, read);
  if (FileError error = file.Close()) return Failure(ImageFileFailure::SystemError, read, error);
  return read;
}

}  // namespace corvane
