// SPDX-License-Identifier: Apache-2.0
#include "sim/gadget/flash_content_file.h"

#include <stdexcept>

#include "platform/files/file.h"

namespace corvane::gadget {

std::vector<std::uint8_t> ReadFlashContentFile(const std::string& path) {
  ReadOnlyFile file;
  if (const FileError error = file.Open(path)) {
    throw std::runtime_error("cannot open " + path + ": " + error.text);
  }
  std::uint64_t length = 0;
  FileError error = file.Length(&length);
  std::vector<std::uint8_t> bytes(error ? 0 : length);
  std::uint64_t got = 0;
  if (!error) error = file.Read(bytes.data(), length, &got);
  if (!error) error = file.Close();
  if (error) throw std::runtime_error("cannot read " + path + ": " + error.text);
  if (got != length) throw std::runtime_error("cannot read " + path + ": it ended early");
  return bytes;
}

}  // namespace corvane::gadget
