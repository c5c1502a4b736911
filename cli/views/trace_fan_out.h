// SPDX-License-Identifier: Apache-2.0
#pragma once
// The kit takes one trace sink; --trace and --capture may both want it.
#include <vector>

#include "kit/kit.h"

namespace corvane::cli {

class TraceFanOut : public kit::TraceSink {
 public:
  void Add(kit::TraceSink& sink) { sinks_.push_back(&sink); }
  bool empty() const { return sinks_.empty(); }
  void Record(const kit::TraceRecord& record) override {
    for (kit::TraceSink* sink : sinks_) sink->Record(record);
  }

 private:
  std::vector<kit::TraceSink*> sinks_;
};

}  // namespace corvane::cli
