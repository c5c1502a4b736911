// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether two paths name one existing file, also through a hard or symbolic
// link: the command line never writes over a file it was given to read.
#include <string>

namespace corvane::cli {

bool SameFile(const std::string& a, const std::string& b);

}  // namespace corvane::cli
