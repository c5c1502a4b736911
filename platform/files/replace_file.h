// SPDX-License-Identifier: Apache-2.0
#pragma once
// Writes a whole file so that readers see either the old file or the
// complete new one, never a part: the bytes go to a temporary file in the
// same directory, which then replaces the target by rename. The file and
// then its directory are synced, so the new content survives a power cut.
// Only a regular file (or a new name) is replaced; a symbolic link is
// followed and its target replaced.
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

// Throws FileWriteError naming the system's reason; no temporary
// file is left behind, also when SIGINT, SIGTERM or SIGHUP ends the program.
void ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace corvane
