// SPDX-License-Identifier: Apache-2.0
#include "cli/views/transfer_progress.h"

#include <algorithm>

namespace corvane::cli {

// Turns traced bulk transfers into percentages: Begin sets direction and total, Record adds up
// matching bytes, and End drops the observer. The observer runs under the mutex, so it must not
// call back into this object.
void TransferProgress::Begin(bool in, std::uint64_t total, Observer observer) {
  std::lock_guard lock(mutex_);
  counting_ = total > 0;
  in_ = in;
  total_ = total;
  moved_ = 0;
  last_ = -1;
  observer_ = std::move(observer);
}

void TransferProgress::End() {
  std::lock_guard lock(mutex_);
  counting_ = false;
  observer_ = nullptr;
}

void TransferProgress::Record(const kit::TraceRecord& record) {
  if (record.kind != kit::TraceRecord::Kind::Bulk) return;
  std::lock_guard lock(mutex_);
  if (!counting_ || record.in != in_) return;
  moved_ += record.bytes.size();
  // With a total of 1000, 500 bytes give 50 and 1000 give 99; counting_ rules out a zero total.
  const int percent = static_cast<int>(std::min<std::uint64_t>(99, moved_ * 100 / total_));
  if (percent == last_) return;
  last_ = percent;
  if (observer_) observer_(percent, std::min(moved_, total_));
}

}  // namespace corvane::cli
