// SPDX-License-Identifier: Apache-2.0
#pragma once
// The names flash --json gives the run's stages and failure kinds. They are
// part of the documented output (docs/json.md) and stay as they are.
#include <string>

#include "flash/flash_failure.h"
#include "flash/flash_stage.h"

namespace corvane::cli {

std::string StageName(FlashStage stage);        // e.g. "downloading"
std::string FailureName(FlashFailure failure);  // e.g. "download-failed"; "none"

}  // namespace corvane::cli
