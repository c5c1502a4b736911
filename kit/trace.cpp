// SPDX-License-Identifier: Apache-2.0
#include "kit/trace.h"

#include <atomic>
#include <mutex>

namespace corvane::kit {
namespace {

// The sink is called under this lock, so once SetTraceSink returns the old
// sink is no longer in use and its owner may destroy it.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}
TraceSink* sink = nullptr;
std::atomic<bool> tracing{false};

}  // namespace

void SetTraceSink(TraceSink* newSink) {
  std::lock_guard lock(SinkMutex());
  sink = newSink;
  tracing = newSink != nullptr;
}

bool Tracing() {
  return tracing.load();
}

void Trace(const TraceRecord& record) {
  std::lock_guard lock(SinkMutex());
  if (sink) sink->Record(record);
}

}  // namespace corvane::kit
