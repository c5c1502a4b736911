// SPDX-License-Identifier: Apache-2.0
#pragma once
// A sealed image file of an exact size with pseudo-random contents.
#include <cstdint>
#include <string>

namespace corvane::bench {

// Built in a child process, so that the image's buffers never count in this
// process's memory, nor in that of the children it starts after.
void WriteSealedImageFile(const std::string& path, std::int32_t family, std::uint32_t size);

}  // namespace corvane::bench
