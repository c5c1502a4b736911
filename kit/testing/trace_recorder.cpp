// SPDX-License-Identifier: Apache-2.0
#include "kit/testing/trace_recorder.h"

namespace corvane::kit {

// Appends a copy of each record under one mutex and hands out copies, so callers never hold
// references into records_.
void TraceRecorder::Record(const TraceRecord& record) {
  std::lock_guard lock(mutex_);
  records_.push_back(record);
}

std::vector<TraceRecord> TraceRecorder::Records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

void TraceRecorder::Clear() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

}  // namespace corvane::kit
