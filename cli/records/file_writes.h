// SPDX-License-Identifier: Apache-2.0
#pragma once
// The whole-file writes with the command line's exit code: a write the system
// refuses is a Failure (kExitCantCreate) in the platform's words.
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::cli {

// OutputTarget (platform/output_target.h) and ReplaceFile (platform/replace_file.h),
// throwing Failure instead of FileWriteError.
std::string CheckedOutputTarget(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace corvane::cli
