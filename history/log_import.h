// SPDX-License-Identifier: Apache-2.0
#pragma once
// The lines of a --log file as history rows.
#include <string>
#include <vector>

#include "history/run_row.h"

namespace corvane::history {

// Every line of LOG as a row; empty lines are passed over. Throws
// HistoryError: BadLine naming the first line that is no run ("LOG:7: ..."),
// so that a file is taken whole or not at all; CannotRead when LOG cannot be
// read.
std::vector<RunRow> ReadLogFile(const std::string& path);

}  // namespace corvane::history
