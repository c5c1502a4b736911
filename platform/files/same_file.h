// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether two paths name one file: the command line never writes over a file
// it was given to read, nor two of its outputs into one file. Files that exist
// are compared as files, also through a hard or symbolic link; a name that
// does not exist yet by where it would be created: its folder, however it is
// reached, and its name in that folder.
#include <string>

namespace corvane {

// False when either path is empty (an option not given).
bool SameFile(const std::string& a, const std::string& b);

// Both exist and are one file; one implementation per platform.
bool SameExistingFile(const std::string& a, const std::string& b);

}  // namespace corvane
