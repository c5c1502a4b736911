// SPDX-License-Identifier: Apache-2.0
#pragma once
// --log FILE and --history FILE.db for the many-camera runs: a line (and
// row) for each run's record as the run ends, and one for each silent
// device as it is found.
#include <functional>
#include <string>

#include "cli/records/kept_runs.h"
#include "cli/records/run_log.h"
#include "fleet/run_listener.h"

namespace corvane::cli {

class LoggedRuns : public fleet::RunListener {
 public:
  // The line's message for a run's record; empty: the window's text for
  // its ending.
  using Message = std::function<std::string(const fleet::RunRecord&)>;
  // `kept` may be null: then nothing is written. `image` is named on the
  // silent devices' lines.
  LoggedRuns(KeptRuns* kept, std::string command, fleet::ImageFacts image, Message message = {});

  void RunEnded(const fleet::RunRecord& record) override;
  void SilentDeviceFound(const fleet::SilentDevice& device) override;

 private:
  KeptRuns* kept_;
  std::string command_;
  fleet::ImageFacts image_;
  Message message_;
};

}  // namespace corvane::cli
