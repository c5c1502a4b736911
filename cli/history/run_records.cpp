// SPDX-License-Identifier: Apache-2.0
// The runs for programs: JSON Lines and CSV, under the log's field names.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/history/history_views.h"
#include "cli/views/json_output.h"
#include "history/row_json.h"

namespace corvane::cli {
namespace {

// The CSV columns, in order; a run without one of them has it empty.
constexpr const char* kColumns[] = {"time",         "endTime",     "station",     "command",
                                    "deviceNumber", "usbId",       "portPath",    "cameraInfo",
                                    "imageFile",    "imageLength", "imageSha256", "outcome",
                                    "failure",      "exitCode",    "message",     "phasesMs"};

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string CellText(const nlohmann::json& value) {
  if (value.is_null()) return "";
  return value.is_string() ? value.get<std::string>() : JsonText(value, -1);
}

// CR LF ends each line; on Windows stdout's text mode turns a line feed into
// both already.
#ifdef _WIN32
constexpr const char* kCsvLineEnd = "\n";
#else
constexpr const char* kCsvLineEnd = "\r\n";
#endif

void PrintCsvLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputs(kCsvLineEnd, stdout);
}

}  // namespace

void PrintRunJsonLines(const std::vector<history::RunRow>& rows) {
  for (const history::RunRow& row : rows) {
    std::printf("%s\n", JsonText(history::RowJson(row), -1).c_str());
  }
}

void PrintRunCsv(const std::vector<history::RunRow>& rows) {
  std::string header;
  for (const char* column : kColumns) header += (header.empty() ? "" : ",") + std::string(column);
  PrintCsvLine(header);
  for (const history::RunRow& row : rows) {
    const nlohmann::json record = history::RowJson(row);
    std::string line;
    for (const char* column : kColumns) {
      if (column != kColumns[0]) line += ",";
      line += CsvField(CellText(record.value(column, nlohmann::json())));
    }
    PrintCsvLine(line);
  }
}

}  // namespace corvane::cli
