// SPDX-License-Identifier: Apache-2.0
#pragma once
// Shared by each platform's file implementation: what the installed gate
// plans for the next operation, 0 when it lets the operation go ahead.
#include "platform/files/file.h"

namespace corvane {

int PlannedFileError(FileOperation operation);

}  // namespace corvane
