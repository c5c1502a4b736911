// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/identify_image.h"
#include "image/markers.h"
#include "platform/memory/heap.h"
#include "platform/testing/heap_failures.h"

namespace corvane {
namespace {

// A marker's text without its terminating zero.
std::string Text(std::int32_t family) {
  // Only for families in the table (0, 1 and 2): for others such as 3 the lookup gives null, which
  // is dereferenced here.
  return std::string(FindNoticeMarker(family)->text);
}
// Built by count, since a string made from the literal "\0" would stop at the zero and be empty.
const std::string Z(1, '\0');

std::vector<std::uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

// No family has this number, so finding it afterwards shows that a failed scan did not write its
// output.
constexpr std::int32_t kUntouched = -7;

struct ScanCase {
  const char* what;
  std::string image;
  ResultCode result;
  std::int32_t family;  // kUntouched when nothing is found
};

// In "P" + Text(0) the extra P counts as the marker's first byte. The marker's own P then breaks
// the match and is not tried as a new start, so the whole copy is missed; a second copy after the
// zero is found. With two complete markers, the one that ends first in the image wins, whatever
// their order in the table.
const std::vector<ScanCase>& ScanCases() {
  static const std::vector<ScanCase> cases{
      {"family 1 marker is the whole image", Text(1) + Z, kOk, 1},
      {"family 0 marker is the whole image", Text(0) + Z, kOk, 0},
      {"family 2 marker is the whole image", Text(2) + Z, kOk, 2},
      {"bytes around the marker", "xyz" + Z + Text(2) + Z + "tail", kOk, 2},
      {"marker followed by a non-zero byte", Text(1) + "!" + Z, kFail, kUntouched},
      {"image ends before the terminating zero", Text(1), kFail, kUntouched},
      {"last character missing", Text(2).substr(0, Text(2).size() - 1) + Z, kFail, kUntouched},
      {"marker right after a P", "P" + Text(0) + Z, kFail, kUntouched},
      {"marker right after a P, then a clean copy", "P" + Text(0) + Z + Text(0) + Z, kOk, 0},
      {"marker right after its own unfinished start", "Published by " + Text(1) + Z, kFail,
       kUntouched},
      {"marker right after its own unterminated copy", Text(1) + Text(1) + Z, kFail, kUntouched},
      // Each marker has its own counter: breaking one does not hide another.
      {"marker right after another family's unterminated copy", Text(0) + Text(1) + Z, kOk, 1},
      {"marker right after another family's unfinished start",
       "Published by Velmo AG, " + Text(2) + Z, kOk, 2},
      {"two markers, family 0 first", Text(0) + Z + Text(1) + Z, kOk, 0},
      {"two markers, family 1 first", Text(1) + Z + Text(0) + Z, kOk, 1},
      {"two markers, family 2 first", Text(2) + Z + Text(1) + Z, kOk, 2},
      {"first complete marker wins over an earlier unterminated one", Text(2) + "x" + Text(0) + Z,
       kOk, 0},
      {"no marker at all", "firmware" + Z, kFail, kUntouched},
  };
  return cases;
}

TEST(IdentifyImageTest, ScanFollowsTheNeverSteppingBackMatcher) {
  for (const ScanCase& c : ScanCases()) {
    const auto image = Bytes(c.image);
    std::int32_t family = kUntouched;
    // The scan works in place: found or not, it must make no heap allocation.
    const long before = heap::AllocationCalls();
    EXPECT_EQ(IdentifyImage(image.data(), static_cast<std::uint32_t>(image.size()), &family),
              c.result)
        << c.what;
    EXPECT_EQ(family, c.family) << c.what;
    EXPECT_EQ(heap::AllocationCalls(), before) << c.what;
  }
}

// A null image with a length and a real image with length 0 both give kFail, the same answer as an
// image without a marker.
TEST(IdentifyImageTest, MissingOrEmptyImageFails) {
  const auto image = Bytes(Text(1) + Z);
  std::int32_t family = kUntouched;
  EXPECT_EQ(IdentifyImage(nullptr, static_cast<std::uint32_t>(image.size()), &family), kFail);
  EXPECT_EQ(IdentifyImage(image.data(), 0, &family), kFail);
  EXPECT_EQ(family, kUntouched);
}

// A missing output is a caller's error and has its own code, so it can be told from an image that
// holds no marker.
TEST(IdentifyImageTest, MissingFamilyOutParameterIsRefused) {
  const auto image = Bytes(Text(1) + Z);
  EXPECT_EQ(IdentifyImage(image.data(), static_cast<std::uint32_t>(image.size()), nullptr),
            kInvalidArg);
}

TEST(NoticeMarkerTest, TableHoldsTheThreeFamiliesInTestOrder) {
  // ASSERT, because the loop indexes the three-element arrays below by the table's size.
  ASSERT_EQ(NOTICE_MARKERS.size(), 3u);
  // A family number is not a table index: entry 0 holds family 1. Code that has a family must go
  // through FindNoticeMarker.
  const std::int32_t families[] = {1, 0, 2};
  // These lengths include the terminating zero, so 56 means 55 characters of text and the zero at
  // index 55.
  const std::size_t matchedLengths[] = {56, 56, 73};
  for (std::size_t i = 0; i < NOTICE_MARKERS.size(); ++i) {
    EXPECT_EQ(NOTICE_MARKERS[i].family, families[i]);
    EXPECT_EQ(NOTICE_MARKERS[i].MatchedLength(), matchedLengths[i]);
    EXPECT_EQ(NOTICE_MARKERS[i].ByteAt(matchedLengths[i] - 1), 0);
  }
  EXPECT_EQ(FindNoticeMarker(3), nullptr);
}

}  // namespace
}  // namespace corvane
