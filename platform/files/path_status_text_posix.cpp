// SPDX-License-Identifier: Apache-2.0
#include "platform/files/path_status_text.h"

#include <filesystem>
#include <system_error>

namespace corvane {

std::string PathStatusText(const std::string& path) {
  std::error_code error;
  static_cast<void>(std::filesystem::status(path, error));
  return error ? error.message() : std::string();
}

}  // namespace corvane
