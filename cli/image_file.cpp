/*
 * Reads a whole image into a vector and turns each way the read can fail into a Failure with its
 * exit code and message. LoadImageFile gives ReadImageFile a callback that sizes the vector once
 * the length is known, and hands a failed result to Refuse, which does not return.
 */
#include "cli/image_file.h"

#include <new>

#include "cli/failure.h"
#include "image/image_file.h"
#include "platform/file.h"

namespace corvane::cli {

namespace {

// The switch has no default; None and values outside the enum end in the kExitSoftware throw below
// it.
[[noreturn]] void Refuse(const std::string& path, const ImageFileRead& read) {
  switch (read.failure) {
    case ImageFileFailure::CannotOpen:
      throw Failure(kExitNoInput, "cannot open " + path + ": " + read.error.text);
    case ImageFileFailure::SystemError:
      throw Failure(kExitNoInput, "cannot read " + path + ": " + read.error.text);
    case ImageFileFailure::Size:
      if (read.fileLength == 0) throw Failure(kExitDataError, path + " is empty");
      throw Failure(kExitDataError, path + " is too large for an image (4 GiB or more)");
    case ImageFileFailure::NoMemory:
      throw Failure(kExitOsError, "not enough memory to load " + path);
    case ImageFileFailure::ShortRead:
      throw Failure(kExitNoInput, "cannot read " + path + ": it ended early");
    case ImageFileFailure::None:
      break;
  }
  throw Failure(kExitSoftware, "loading " + path + " failed in an unknown way");
}

}  // namespace

std::vector<std::uint8_t> LoadImageFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  ReadOnlyFile file;
  // A failed resize goes back as a null pointer, so that bad_alloc does not pass through
  // ReadImageFile.
  const ImageFileRead read = ReadImageFile(file, path, [&bytes](std::uint32_t length) {
    try {
      bytes.resize(length);
    } catch (const std::bad_alloc&) {
      return static_cast<std::uint8_t*>(nullptr);
    }
    return bytes.data();
  });
  if (read.failure != ImageFileFailure::None) Refuse(path, read);
  return bytes;
}

}  // namespace corvane::cli
