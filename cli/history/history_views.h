// SPDX-License-Identifier: Apache-2.0
#pragma once
// history's outputs on stdout: the runs as a table for people, as JSON
// Lines, or as CSV; their summary as text or one JSON document.
#include <vector>

#include "history/run_row.h"
#include "history/run_summary.h"

namespace corvane::cli {

void PrintRunTable(const std::vector<history::RunRow>& rows);
void PrintRunJsonLines(const std::vector<history::RunRow>& rows);
// RFC 4180: a header row, fields quoted when they hold a comma, a quote or
// a line break, lines ended by CR LF.
void PrintRunCsv(const std::vector<history::RunRow>& rows);
void PrintSummary(const history::RunSummary& summary, bool json);

}  // namespace corvane::cli
