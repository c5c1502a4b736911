// SPDX-License-Identifier: Apache-2.0
#include "cli/records/file_writes.h"

#include "cli/words/failure.h"
#include "platform/files/file_write_error.h"
#include "platform/files/output_target.h"
#include "platform/files/replace_file.h"

namespace corvane::cli {

std::string CheckedOutputTarget(const std::string& path) {
  try {
    return OutputTarget(path);
  } catch (const FileWriteError& error) {
    throw Failure(kExitCantCreate, error.what());
  }
}

void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  try {
    ReplaceFile(path, bytes);
  } catch (const FileWriteError& error) {
    throw Failure(kExitCantCreate, error.what());
  }
}

}  // namespace corvane::cli
