// SPDX-License-Identifier: Apache-2.0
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
// A named pipe, a device or a socket is refused (kExitNoInput) before it is
// read: its length says nothing, and reading it may wait for ever.
std::vector<std::uint8_t> LoadImageFile(const std::string& path);

// The image as standard input gives it, to its end (`check -`); the same
// failures as for a file.
std::vector<std::uint8_t> LoadStandardInput();

// Throws Failure (kExitNoInput) when `path` exists and is no regular file
// (a directory included).
void RequireRegularFile(const std::string& path);

// As RequireRegularFile, and the file opens and its first byte reads; with
// a hint. A flash asks this before it chooses a camera, so that a wrong
// file name is the first thing said.
void RequireReadableFile(const std::string& path);

}  // namespace corvane::cli
