// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reading a whole image file into memory, as the flash run and the command
// line's check and seal do; each words the failures for itself.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/files/file.h"

namespace corvane {

enum class ImageFileFailure {
  None,
  CannotOpen,   // missing, unreadable, a directory
  SystemError,  // taking the length, reading or closing failed
  Size,         // empty, or 4 GiB and longer
  NoMemory,     // no buffer for the bytes
  ShortRead,    // fewer bytes arrived than the length
};

struct ImageFileRead {
  ImageFileFailure failure = ImageFileFailure::None;
  FileError error;               // CannotOpen, SystemError: the system's report
  std::uint64_t fileLength = 0;  // once it is known
};

// Where the bytes go: a buffer of `length` bytes, or null when there is no
// memory for one.
using ImageBufferFor = std::function<std::uint8_t*(std::uint32_t length)>;

// Opens `path` in `file`, takes its length, reads that many bytes into the
// buffer `bufferFor` gives in one request and closes the file. The checks and
// the camera take 32-bit lengths, so a longer file is refused rather than
// handled under a length that wrapped. On a failure the file is left as it
// is, open or not, for the caller's clean-up.
ImageFileRead ReadImageFile(ReadOnlyFile& file, const std::string& path,
                            const ImageBufferFor& bufferFor);

}  // namespace corvane
