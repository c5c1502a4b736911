// SPDX-License-Identifier: Apache-2.0
#pragma once
// `corvane-cli history FILE.db`: the station's runs, filtered, as a table,
// JSON Lines or CSV; their summary; or a --log file imported into it.
#include <CLI/CLI.hpp>

#include "cli/history/history_request.h"

namespace corvane::cli {

CLI::App* AddHistoryCommand(CLI::App& app, HistoryRequest& request, bool& json);
// Throws Failure.
int RunHistory(const CLI::App& command, const HistoryRequest& request, bool json);

}  // namespace corvane::cli
