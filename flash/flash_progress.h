// SPDX-License-Identifier: Apache-2.0
#pragma once
// A position of the progress bar, as every view is given it. The
// programming's comes from one byte of the camera's status, and a faulty
// camera answers up to 255: no view shows more than 100, but one that
// reports data (--json) can still say what the camera answered.
#include <algorithm>

namespace corvane {

struct FlashProgress {
  int percent = 0;   // 0 to 100
  int answered = 0;  // the camera's own figure; equal to percent when within 0 to 100
};

// `answered` clamped to 0 to 100, and kept as it was.
inline FlashProgress ProgressOf(int answered) {
  return {std::clamp(answered, 0, 100), answered};
}

}  // namespace corvane
