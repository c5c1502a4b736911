// SPDX-License-Identifier: Apache-2.0
#pragma once
// A run as JSON, under the --log line's field names: `time` is the start,
// `endTime`, `station` and `imageFile` are the history's own. A device that
// never answered has no `deviceNumber` and a `usbId`, as in the log.
#include <nlohmann/json.hpp>
#include <string>

#include "history/run_row.h"

namespace corvane::history {

nlohmann::json RowJson(const RunRow& row);

// A --log line as a row: its outcome `succeeded` is `verified`, its end the
// start plus its phases. Throws std::invalid_argument saying what is wrong.
RunRow RowOfLogLine(const nlohmann::json& line);

}  // namespace corvane::history
