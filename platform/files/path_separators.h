// SPDX-License-Identifier: Apache-2.0
#pragma once
// The characters that end a directory in a path: "/" on POSIX systems, both
// "\" and "/" on Windows.
namespace corvane {

extern const char* const kPathSeparators;

}  // namespace corvane
