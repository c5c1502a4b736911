// SPDX-License-Identifier: Apache-2.0
// The runs as a table with columns as wide as their widest entry.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "cli/history/history_views.h"
#include "history/utc_time.h"

namespace corvane::cli {
namespace {

using Line = std::array<std::string, 7>;

// "2026-12-18 08:00:07": to the second, as a person reads it.
std::string TimeCell(std::int64_t ms) {
  // The first 19 characters of the UTC text are the date and the time to the second; position 10
  // holds the mark between the two, which a space replaces.
  std::string text = history::UtcText(ms).substr(0, 19);
  text[10] = ' ';
  return text;
}

// The image's file name, or without one the first 12 characters of its SHA-256; when both are
// empty the cell is empty.
std::string ImageCell(const history::RunRow& row) {
  if (!row.imageFile.empty()) return row.imageFile;
  return row.imageSha256.substr(0, 12);
}

// Milliseconds become seconds with one decimal: 12340 ms prints as 12.3.
std::string SecondsCell(const history::RunRow& row) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", double(row.endMs - row.startMs) / 1000.0);
  return text;
}

// The cells stand in the order of the header line in PrintRunTable.
Line LineOf(const history::RunRow& row) {
  const std::string camera = row.deviceNumber ? std::to_string(*row.deviceNumber) : row.usbId;
  return {TimeCell(row.startMs), camera,         row.portPath,    row.outcome,
          row.failure,           ImageCell(row), SecondsCell(row)};
}

// Each width must be at least the cell's size, or the unsigned subtraction wraps; the last column
// gets no padding.
void PrintLine(const Line& line, const std::array<std::size_t, 7>& widths) {
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    text += line[i];
    if (i + 1 < line.size()) text += std::string(widths[i] - line[i].size() + 2, ' ');
  }
  std::printf("%s\n", text.c_str());
}

}  // namespace

// The header is a line like the others, so it counts for the widths and is printed even without
// runs.
void PrintRunTable(const std::vector<history::RunRow>& rows) {
  std::vector<Line> lines = {
      {"TIME (UTC)", "CAMERA", "PORT", "OUTCOME", "FAILURE", "IMAGE", "SECONDS"}};
  for (const history::RunRow& row : rows) lines.push_back(LineOf(row));
  std::array<std::size_t, 7> widths{};
  for (const Line& line : lines) {
    for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size());
  }
  for (const Line& line : lines) PrintLine(line, widths);
}

}  // namespace corvane::cli
