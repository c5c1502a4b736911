// SPDX-License-Identifier: Apache-2.0
#pragma once
// A fresh folder per test for history files, and rows to fill them with.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "history/run_row.h"

namespace corvane::history::test {

class HistoryDir {
 public:
  HistoryDir();
  ~HistoryDir();
  HistoryDir(const HistoryDir&) = delete;
  HistoryDir& operator=(const HistoryDir&) = delete;
  std::string Path(const std::string& name) const { return (root_ / name).string(); }

 private:
  std::filesystem::path root_;
};

// 2026-12-18T08:00:00Z
inline constexpr std::int64_t kMorningMs = 1'797'580'800'000;
inline constexpr std::int64_t kMinuteMs = 60'000;
inline constexpr std::int64_t kDayMs = 86'400'000;

// A flash run of one minute with two phases; `failure` "none" unless it failed.
RunRow SampleRun(std::int64_t startMs, std::optional<std::uint32_t> deviceNumber,
                 const std::string& portPath, const std::string& outcome,
                 const std::string& failure = "none");

}  // namespace corvane::history::test
