// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

#include "image/check_image_integrity.h"
#include "platform/memory/heap.h"
#include "platform/testing/heap_failures.h"
#include "tests/image/idle_allocator.h"
#include "tests/image/random_bytes.h"

namespace corvane {
namespace {

// Tests CheckImageIntegrity against checksums computed separately through zlib. SealedRaw and
// SealedCrc append a four-byte trailer to a payload; families 0 and 1 are expected to accept the
// first form and family 2 the second. Verdict folds status and flag into one number for the tests
// that compare outcomes, while tests about a particular status call the check directly. The flag
// starts at kUnset, which is neither 0 nor 1, so a check that never wrote it cannot pass for one
// that did.
constexpr std::int32_t kUnset = 5;

std::uint32_t Length(const std::vector<std::uint8_t>& bytes) {
  return static_cast<std::uint32_t>(bytes.size());
}

// The verdict, or -1 when the check did not return kOk.
std::int32_t Verdict(const std::vector<std::uint8_t>& image, std::int32_t family) {
  std::int32_t valid = kUnset;
  if (CheckImageIntegrity(image.data(), Length(image), family, &valid) != kOk) return -1;
  return valid;
}

// The register started at 0 without complements, through zlib: crc32 runs the
// same step from the complement of the value it is given, then complements.
std::uint32_t RawRegister(const std::vector<std::uint8_t>& bytes) {
  return ~static_cast<std::uint32_t>(crc32(0xFFFFFFFFul, bytes.data(), Length(bytes)));
}

// With the register's own value appended low byte first, running the register over the whole image
// ends at 0.
std::vector<std::uint8_t> SealedRaw(std::vector<std::uint8_t> bytes) {
  AppendLittleEndian(bytes, RawRegister(bytes));
  return bytes;
}

// Starting zlib from 0 gives the standard CRC-32 with both complements, so the same payload gets a
// different trailer than in SealedRaw.
std::vector<std::uint8_t> SealedCrc(std::vector<std::uint8_t> bytes) {
  AppendLittleEndian(bytes, static_cast<std::uint32_t>(crc32(0L, bytes.data(), Length(bytes))));
  return bytes;
}

using ImageIntegrityTest = IdleAllocatorTest;

TEST_F(ImageIntegrityTest, MissingOrEmptyImageFailsAndClearsTheFlag) {
  const std::uint8_t byte = 0;
  // Family 3 is unknown, yet kFail is expected for it too: a missing image is noticed before a bad
  // family.
  for (std::int32_t family : {0, 1, 2, 3}) {
    std::int32_t valid = kUnset;
    EXPECT_EQ(CheckImageIntegrity(nullptr, 4, family, &valid), kFail) << family;
    EXPECT_EQ(valid, 0);
    // Set again, because the 0 left by the first call would hide a second call that forgot to
    // clear the flag.
    valid = kUnset;
    EXPECT_EQ(CheckImageIntegrity(&byte, 0, family, &valid), kFail) << family;
    EXPECT_EQ(valid, 0);
  }
}

TEST_F(ImageIntegrityTest, UnknownFamilyIsRefusedWithFlagCleared) {
  // The image is valid for family 2, so the refusal can only come from the family number.
  const auto image = SealedCrc(RandomBytes(40, 1));
  for (std::int32_t family : {3, -1, 100}) {
    std::int32_t valid = kUnset;
    EXPECT_EQ(CheckImageIntegrity(image.data(), Length(image), family, &valid), kInvalidArg);
    EXPECT_EQ(valid, 0) << family;
  }
}

TEST_F(ImageIntegrityTest, MissingFlagIsRefused) {
  const auto image = SealedCrc(RandomBytes(40, 1));
  EXPECT_EQ(CheckImageIntegrity(image.data(), Length(image), 2, nullptr), kInvalidArg);
}

TEST_F(ImageIntegrityTest, SealedImagesPassTheirRuleAndAnyFlippedBitFails) {
  struct Rule {
    std::int32_t family;
    std::vector<std::uint8_t> image;
  };
  const auto payload = RandomBytes(11, 2);
  const Rule rules[] = {{0, SealedRaw(payload)}, {1, SealedRaw(payload)}, {2, SealedCrc(payload)}};
  for (const Rule& rule : rules) {
    EXPECT_EQ(Verdict(rule.image, rule.family), 1) << "family " << rule.family;
    // An 11-byte payload plus trailer is 15 bytes, so 120 flips are tried, those in the trailer
    // included. Bit 13, for example, is mask 0x20 in byte 1.
    for (std::size_t bit = 0; bit < rule.image.size() * 8; ++bit) {
      auto flipped = rule.image;
      flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
      EXPECT_EQ(Verdict(flipped, rule.family), 0) << "family " << rule.family << " bit " << bit;
    }
  }
}

TEST_F(ImageIntegrityTest, RulesDifferOnTheSameBytes) {
  const auto payload = RandomBytes(64, 3);
  EXPECT_EQ(Verdict(SealedRaw(payload), 2), 0);
  EXPECT_EQ(Verdict(SealedCrc(payload), 0), 0);
  EXPECT_EQ(Verdict(SealedCrc(payload), 1), 0);
}

TEST_F(ImageIntegrityTest, ZeroImagesAndShortImages) {
  struct Case {
    std::vector<std::uint8_t> image;
    std::int32_t rawVerdict;  // families 0 and 1
    std::int32_t crcVerdict;  // family 2
  };
  // A register started at 0 stays 0 over zero bytes, so zero images of any length pass the raw
  // rule. Family 2 needs room for a trailer: four zero bytes pass as an empty payload whose CRC is
  // 0, three bytes are too short, and 300 zeros fail because the CRC of the first 296 is not 0.
  const Case cases[] = {
      {{0}, 1, 0},          {{0, 0, 0}, 1, 0},
      {{0, 0, 0, 0}, 1, 1}, {std::vector<std::uint8_t>(300, 0), 1, 0},
      {{0, 0, 1}, 0, 0},    {{0xFF, 0xFF, 0xFF}, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Verdict(c.image, 0), c.rawVerdict) << "length " << c.image.size();
    EXPECT_EQ(Verdict(c.image, 1), c.rawVerdict) << "length " << c.image.size();
    EXPECT_EQ(Verdict(c.image, 2), c.crcVerdict) << "length " << c.image.size();
  }
}

TEST_F(ImageIntegrityTest, FamiliesZeroAndOneAgreeOnEveryImage) {
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    // Even seeds are sealed and odd ones stay random, so the two families are compared on both
    // kinds of image.
    auto image = RandomBytes(seed * 7, seed);
    if (seed % 2 == 0) image = SealedRaw(image);
    if (image.empty()) continue;
    EXPECT_EQ(Verdict(image, 0), Verdict(image, 1)) << "seed " << seed;
  }
}

TEST_F(ImageIntegrityTest, OnlyFamilyTwoAllocatesAndItPassesOnOutOfMemory) {
  const auto payload = RandomBytes(100, 4);
  const auto rawImage = SealedRaw(payload);
  for (std::int32_t family : {0, 1}) {
    // The verdict alone would not reveal an attempted allocation whose failure was ignored, so the
    // call count is compared as well.
    const long before = heap::AllocationCalls();
    heap::ScopedAllocationFailure outOfMemory(0);
    EXPECT_EQ(Verdict(rawImage, family), 1) << family;
    EXPECT_EQ(heap::AllocationCalls(), before) << family;
  }

  const auto crcImage = SealedCrc(payload);
  heap::ScopedAllocationFailure outOfMemory(0);
  std::int32_t valid = kUnset;
  // Called directly because Verdict turns every failure into -1, and here the status must be kFail
  // with the flag cleared.
  EXPECT_EQ(CheckImageIntegrity(crcImage.data(), Length(crcImage), 2, &valid), kFail);
  EXPECT_EQ(valid, 0);
}

}  // namespace
}  // namespace corvane
