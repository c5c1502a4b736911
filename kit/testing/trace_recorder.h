// SPDX-License-Identifier: Apache-2.0
#pragma once
// A trace sink that keeps every record, for tests and for dumping a session.
#include <mutex>
#include <vector>

#include "kit/kit.h"

namespace corvane::kit {

class TraceRecorder : public TraceSink {
 public:
  void Record(const TraceRecord& record) override;
  std::vector<TraceRecord> Records() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<TraceRecord> records_;
};

// Sets a sink for one scope and stops tracing when the scope ends.
class ScopedTraceSink {
 public:
  explicit ScopedTraceSink(TraceSink& sink) { SetTraceSink(&sink); }
  ~ScopedTraceSink() { SetTraceSink(nullptr); }
  ScopedTraceSink(const ScopedTraceSink&) = delete;
  ScopedTraceSink& operator=(const ScopedTraceSink&) = delete;
};

}  // namespace corvane::kit
