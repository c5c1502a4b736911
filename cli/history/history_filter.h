// SPDX-License-Identifier: Apache-2.0
#pragma once
// history's filter options as a query's filter.
#include <CLI/CLI.hpp>

#include "cli/history/history_request.h"
#include "history/run_filter.h"

namespace corvane::cli {

// Throws Failure (kExitUsage) for a --since or --until that is no time.
history::RunFilter FilterOf(const CLI::App& command, const HistoryRequest& request);

}  // namespace corvane::cli
