// SPDX-License-Identifier: Apache-2.0
#include "image/identify_image.h"

#include <algorithm>

#include "image/byte_pair_scan.h"
#include "image/markers.h"

namespace corvane {
namespace {

constexpr std::size_t SharedPrefixLength() {
  std::size_t shared = NOTICE_MARKERS[0].text.size();
  for (const NoticeMarker& marker : NOTICE_MARKERS) {
    const auto differ = std::mismatch(marker.text.begin(), marker.text.end(),
                                      NOTICE_MARKERS[0].text.begin(), NOTICE_MARKERS[0].text.end());
    shared = std::min<std::size_t>(shared, differ.first - marker.text.begin());
  }
  return shared;
}
// Until the markers' common start has matched, all counters hold the same
// value, so one mismatch there sends every counter back to 0 at once.
constexpr std::size_t kSharedPrefix = SharedPrefixLength();
static_assert(kSharedPrefix >= 2);
constexpr std::uint8_t kFirst = NOTICE_MARKERS[0].ByteAt(0);
constexpr std::uint8_t kSecond = NOTICE_MARKERS[0].ByteAt(1);
static_assert(kFirst != kSecond);

// While every counter is 0, a byte other than the first one leaves them all
// at 0, and a first byte not followed by the second sends them back to 0 at
// the next byte. So from a point where every counter is 0 (`resume`), the
// scan may skip to the next place where the first two bytes stand together;
// the bytes skipped cannot have started a match. One thing they decide: if
// an odd run of first bytes stands right before that place, its last one
// started a match that this place breaks, and this place is no start.
bool IsStart(const std::uint8_t* image, std::size_t resume, std::size_t at) {
  std::size_t run = 0;
  while (at > resume + run && image[at - run - 1] == kFirst) ++run;
  return run % 2 == 0;
}

// How many bytes of the common start match from `start`.
std::size_t SharedMatch(const std::uint8_t* image, std::size_t start, std::size_t length) {
  const std::size_t end = std::min(length, start + kSharedPrefix);
  std::size_t i = start;
  while (i < end && image[i] == NOTICE_MARKERS[0].ByteAt(i - start)) ++i;
  return i - start;
}

struct Run {
  std::size_t next;  // where the counters were all back at 0
  bool found;
  std::int32_t family;
};

// The three counters from a first byte at `start` until either a marker
// completes or every counter is back at 0. The matcher never steps back:
// after a mismatch a counter restarts at 0 and looks for the marker's first
// byte only from the next byte on.
Run MatchFrom(const std::uint8_t* image, std::size_t start, std::size_t length) {
  std::array<std::uint16_t, NOTICE_MARKERS.size()> matched{};
  for (std::size_t i = start; i < length; ++i) {
    bool any = false;
    for (std::size_t m = 0; m < NOTICE_MARKERS.size(); ++m) {
      matched[m] = image[i] == NOTICE_MARKERS[m].ByteAt(matched[m]) ? matched[m] + 1 : 0;
      any = any || matched[m] != 0;
    }
    Run run{i + 1, false, 0};
    for (std::size_t m = 0; m < NOTICE_MARKERS.size(); ++m) {
      if (matched[m] == NOTICE_MARKERS[m].MatchedLength()) {
        run.found = true;
        run.family = NOTICE_MARKERS[m].family;
      }
    }
    if (run.found || !any) return run;
  }
  return Run{length, false, 0};
}

}  // namespace

ResultCode IdentifyImage(const std::uint8_t* image, std::uint32_t length, std::int32_t* family) {
  if (image == nullptr || length == 0) return kFail;
  if (family == nullptr) return kInvalidArg;

  BytePairScan scan(image, length, kFirst, kSecond);
  std::size_t resume = 0;
  for (std::size_t at = scan.Next(0); at < length; at = scan.Next(resume)) {
    if (!IsStart(image, resume, at)) {
      resume = at + 1;
      continue;
    }
    // The byte that broke the common start was tested and is passed over.
    if (const std::size_t shared = SharedMatch(image, at, length); shared < kSharedPrefix) {
      resume = at + shared + 1;
      continue;
    }
    const Run run = MatchFrom(image, at, length);
    if (run.found) {
      *family = run.family;
      return kOk;
    }
    resume = run.next;
  }
  return kFail;
}

}  // namespace corvane
