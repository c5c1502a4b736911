#pragma once
// Loads a whole image file for check and seal, with the command line's
// message and exit code for each way that can fail.
#include <cstdint>
#include <string>
#include <vector>

namespace corvane::cli {

// Throws Failure: kExitNoInput when the file cannot be opened or read (a
// directory included), kExitDataError when it is empty or too long for the
// image checks' 32-bit lengths, kExitOsError when no memory is left.
std::vector<std::uint8_t> LoadImageFile(const std::string& path);

}  // namespace corvane::cli
