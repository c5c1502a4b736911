#include "cli/image_file.h"

#include <limits>
#include <new>

#include "cli/failure.h"
#include "platform/file.h"

namespace corvane::cli {

std::vector<std::uint8_t> LoadImageFile(const std::string& path) {
  ReadOnlyFile file;
  if (const FileError error = file.Open(path)) {
    throw Failure(kExitNoInput, "cannot open " + path + ": " + error.text);
  }
  std::uint64_t length = 0;
  if (const FileError error = file.Length(&length)) {
    throw Failure(kExitNoInput, "cannot read " + path + ": " + error.text);
  }
  if (length == 0) throw Failure(kExitDataError, path + " is empty");
  if (length > std::numeric_limits<std::uint32_t>::max()) {
    throw Failure(kExitDataError, path + " is too large for an image (4 GiB or more)");
  }

  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(length);
  } catch (const std::bad_alloc&) {
    throw Failure(kExitOsError, "not enough memory to load " + path);
  }
  std::uint64_t got = 0;
  if (const FileError error = file.Read(bytes.data(), length, &got)) {
    throw Failure(kExitNoInput, "cannot read " + path + ": " + error.text);
  }
  if (got != length) throw Failure(kExitNoInput, "cannot read " + path + ": it ended early");
  return bytes;
}

}  // namespace corvane::cli
