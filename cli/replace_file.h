#pragma once
// Writes a whole file so that readers see either the old file or the
// complete new one, never a part: the bytes go to a temporary file in the
// same directory, which then replaces the target by rename.
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::cli {

// Throws Failure (kExitCantCreate) naming the system's reason; no temporary
// file is left behind.
void ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace corvane::cli
