// SPDX-License-Identifier: Apache-2.0
#pragma once
// The file a served camera's flash holds from its start (holds=FILE).
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::gadget {

// Throws std::runtime_error naming the file and the system's reason.
std::vector<std::uint8_t> ReadFlashContentFile(const std::string& path);

}  // namespace corvane::gadget
