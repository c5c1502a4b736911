// SPDX-License-Identifier: Apache-2.0
#include "image/image_builder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "image/check_image_integrity.h"
#include "image/identify_image.h"
#include "image/markers.h"
#include "tests/image/idle_allocator.h"
#include "tests/image/random_bytes.h"

namespace corvane {
namespace {

using ImageBuilderTest = IdleAllocatorTest;

// Bytes 78 56 34 12 give 0x12345678. The top byte is made unsigned before its shift, because 0x80
// or more shifted by 24 does not fit a signed int. Four bytes must exist from the given index on.
std::uint32_t LittleEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

TEST_F(ImageBuilderTest, BuiltImagesAreIdentifiedAndIntact) {
  const auto payload = RandomBytes(1000, 9);
  for (const NoticeMarker& marker : NOTICE_MARKERS) {
    const auto image = BuildImage(marker.family, payload);
    ASSERT_TRUE(image.has_value()) << marker.family;
    const auto length = static_cast<std::uint32_t>(image->size());

    // The layout is marker text, zero, payload, four checksum bytes: 56 + 1000 + 4 = 1060 for
    // families 0 and 1, and 73 + 1000 + 4 = 1077 for family 2. ASSERT, because the reads below
    // depend on this length.
    ASSERT_EQ(length, marker.MatchedLength() + payload.size() + 4);
    EXPECT_TRUE(std::equal(marker.text.begin(), marker.text.end(), image->begin()));
    EXPECT_EQ((*image)[marker.text.size()], 0);
    EXPECT_TRUE(
        std::equal(payload.begin(), payload.end(), image->begin() + marker.MatchedLength()));

    std::int32_t family = -1;
    ASSERT_EQ(IdentifyImage(image->data(), length, &family), kOk);
    EXPECT_EQ(family, marker.family);
    std::int32_t valid = 0;
    // The family passed on is the one just read from the image, so the two steps are tested in
    // sequence as a pair.
    ASSERT_EQ(CheckImageIntegrity(image->data(), length, family, &valid), kOk);
    EXPECT_EQ(valid, 1) << marker.family;
  }
}

TEST_F(ImageBuilderTest, FamilyTwoChecksumIsTheStandardCrcLeastSignificantByteFirst) {
  const auto image = BuildImage(2, RandomBytes(33, 5));
  ASSERT_TRUE(image.has_value());
  // The checksum covers everything before it, marker included: 73 + 33 = 106 bytes of a 110-byte
  // image.
  const auto body = static_cast<uInt>(image->size() - 4);
  EXPECT_EQ(LittleEndianAt(*image, body), crc32(0L, image->data(), body));
}

TEST_F(ImageBuilderTest, AppendedChecksumSealsAnyBytesForTheFamily) {
  for (std::int32_t family : {0, 1, 2}) {
    // No marker is needed, since the family is passed in. Length 0 leaves an image that is nothing
    // but its checksum, and 1 and 3 a body shorter than the checksum itself.
    for (std::size_t length : {0u, 1u, 3u, 4u, 257u}) {
      auto bytes = RandomBytes(length, static_cast<std::uint32_t>(length));
      ASSERT_EQ(AppendChecksum(bytes, family), kOk);
      ASSERT_EQ(bytes.size(), length + 4);
      std::int32_t valid = 0;
      ASSERT_EQ(CheckImageIntegrity(bytes.data(), static_cast<std::uint32_t>(bytes.size()), family,
                                    &valid),
                kOk);
      EXPECT_EQ(valid, 1) << "family " << family << " length " << length;
    }
  }
}

// 3 and -1 lie just outside the known families 0 to 2. The copy shows that a refused append
// changes neither the size nor the contents.
TEST_F(ImageBuilderTest, UnknownFamilyBuildsNothingAndLeavesBytesAlone) {
  auto bytes = RandomBytes(10, 1);
  const auto original = bytes;
  EXPECT_EQ(AppendChecksum(bytes, 3), kInvalidArg);
  EXPECT_EQ(bytes, original);
  EXPECT_FALSE(BuildImage(-1, bytes).has_value());
}

}  // namespace
}  // namespace corvane
