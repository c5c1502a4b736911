// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where a command may write a whole new file. Replacing a named pipe or a
// device node with a regular file would silently break whatever uses it
// (as root, `seal IN /dev/null` would replace /dev/null), so only a regular
// file or a new name is accepted; a symbolic link is followed to its target.
#include <string>

namespace corvane {

// The path to replace: `path` itself, or the file a symbolic link leads to.
// Throws FileWriteError for anything other than a regular file or
// a name that does not exist yet, and for a link to a missing file.
std::string OutputTarget(const std::string& path);

}  // namespace corvane
