// SPDX-License-Identifier: Apache-2.0
#include "platform/files/path_separators.h"

namespace corvane {

const char* const kPathSeparators = "/";

}  // namespace corvane
