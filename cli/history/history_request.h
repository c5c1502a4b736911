// SPDX-License-Identifier: Apache-2.0
#pragma once
// What `history` was asked, as CLI11 fills it in; each filter counts only
// when its option was given (see AddHistoryCommand).
#include <cstdint>
#include <string>

namespace corvane::cli {

struct HistoryRequest {
  std::string file;  // FILE.db
  std::uint32_t camera = 0;
  std::string port;
  std::string image;
  std::string since;
  std::string until;
  std::string outcome;
  std::uint32_t last = 0;
  bool csv = false;
  bool summary = false;
  std::string importLog;
};

}  // namespace corvane::cli
