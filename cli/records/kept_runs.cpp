// SPDX-License-Identifier: Apache-2.0
#include "cli/records/kept_runs.h"

namespace corvane::cli {

void KeptRuns::Keep(const nlohmann::json& line, std::chrono::system_clock::time_point end,
                    const std::string& imageFile) {
  if (log_) log_->Write(line);
  if (history_) history_->Add(line, end, imageFile);
}

int KeptRuns::Finish(int code) const {
  if (log_) code = log_->Finish(code);
  return history_ ? history_->Finish(code) : code;
}

}  // namespace corvane::cli
