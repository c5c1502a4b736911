// SPDX-License-Identifier: Apache-2.0
#include "image/crc.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "platform/memory/heap.h"
#include "platform/testing/heap_failures.h"
#include "tests/image/idle_allocator.h"
#include "tests/image/random_bytes.h"

namespace corvane {
namespace {

// The inner call yields zlib's initial value, 0. An empty vector may have a null data(), for which
// zlib returns that same 0, which is also the CRC of no bytes.
std::uint32_t ZlibCrc(const std::vector<std::uint8_t>& bytes) {
  return static_cast<std::uint32_t>(
      crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

// CrcCreate feeds the whole buffer at once, and CrcFinish complements the register and releases
// the context, so the allocator is idle again when this returns.
std::uint32_t ContextCrc(const std::uint8_t* data, std::uint32_t length) {
  CrcContext* context = nullptr;
  EXPECT_EQ(CrcCreate(&context, data, length), kOk);
  std::uint32_t value = 0;
  EXPECT_EQ(CrcFinish(context, &value), kOk);
  return value;
}

// The raw form neither sets the start value nor complements the result, so both are done here to
// get a standard CRC.
std::uint32_t RawCrc(const std::uint8_t* data, std::uint32_t length) {
  std::uint32_t reg = 0xFFFFFFFFu;
  CrcUpdateRaw(&reg, data, length);
  return ~reg;
}

std::vector<std::size_t> LengthsToCompare() {
  std::vector<std::size_t> lengths;
  // Every length up to 64 covers each possible remainder after a block step; the longer ones sit
  // on and beside powers of two.
  for (std::size_t n = 0; n <= 64; ++n) lengths.push_back(n);
  for (std::size_t n : {100, 255, 256, 257, 1000, 1023, 1024, 1025, 2047, 4095, 4096, 4097})
    lengths.push_back(n);
  // 1,048,583 bytes, a long run that still leaves 7 bytes over after steps of 8.
  lengths.push_back((1u << 20) + 7);
  return lengths;
}

using CrcTest = IdleAllocatorTest;

// Equal entries mean the same polynomial and the same bit order as zlib, which the comparisons
// below rely on.
TEST_F(CrcTest, TableEqualsZlibTable) {
  const z_crc_t* zlibTable = get_crc_table();
  for (std::size_t n = 0; n < CRC_TABLE.size(); ++n) {
    EXPECT_EQ(CRC_TABLE[n], zlibTable[n]) << "entry " << n;
  }
}

TEST_F(CrcTest, BothFormsEqualZlibOverManyLengths) {
  std::uint32_t seed = 1;
  for (std::size_t length : LengthsToCompare()) {
    const auto bytes = RandomBytes(length, seed++);
    const auto n = static_cast<std::uint32_t>(length);
    const std::uint32_t expected = ZlibCrc(bytes);
    EXPECT_EQ(ContextCrc(bytes.data(), n), expected) << "length " << length;
    EXPECT_EQ(RawCrc(bytes.data(), n), expected) << "length " << length;
  }
}

TEST_F(CrcTest, FeedingInPiecesEqualsFeedingAtOnce) {
  const auto bytes = RandomBytes(3000, 42);
  // Splits 0 and 3000 leave one piece empty. The odd ones make the second piece start off
  // alignment, so a form that loses state between calls or assumes aligned input would differ.
  for (std::uint32_t split : {0u, 1u, 3u, 1499u, 2999u, 3000u}) {
    CrcContext* context = nullptr;
    ASSERT_EQ(CrcCreate(&context, bytes.data(), split), kOk);
    CrcUpdate(context, bytes.data() + split, 3000 - split);
    std::uint32_t value = 0;
    ASSERT_EQ(CrcFinish(context, &value), kOk);
    EXPECT_EQ(value, ZlibCrc(bytes)) << "split at " << split;

    std::uint32_t reg = 0xFFFFFFFFu;
    CrcUpdateRaw(&reg, bytes.data(), split);
    CrcUpdateRaw(&reg, bytes.data() + split, 3000 - split);
    EXPECT_EQ(~reg, ZlibCrc(bytes)) << "split at " << split;
  }
}

// 0xCBF43926 is the published check value of CRC-32 for these nine digits, which ties the code to
// the standard independently of zlib.
TEST_F(CrcTest, CheckValueOfTheDigits) {
  const char* digits = "123456789";
  const auto* data = reinterpret_cast<const std::uint8_t*>(digits);
  EXPECT_EQ(ContextCrc(data, 9), 0xCBF43926u);
  EXPECT_EQ(RawCrc(data, 9), 0xCBF43926u);
}

TEST_F(CrcTest, BufferEndingInItsOwnCrcPassesAndAnyFlippedBitFails) {
  auto bytes = RandomBytes(13, 7);
  // 13 bytes plus the 4 of their CRC make 17. Stored least significant byte first, the CRC brings
  // the register to the same residue whatever the bytes before it were.
  AppendLittleEndian(bytes, ZlibCrc(bytes));
  const auto n = static_cast<std::uint32_t>(bytes.size());

  std::uint8_t passed = 0;
  ASSERT_EQ(CrcCheckBuffer(bytes.data(), n, &passed), kOk);
  EXPECT_EQ(passed, 1);

  // All 136 bits are tried, those of the stored CRC included; a CRC detects every single-bit
  // error.
  for (std::size_t bit = 0; bit < bytes.size() * 8; ++bit) {
    auto flipped = bytes;
    flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    // Reset to a value that is no verdict, so the 0 below must come from this call and not from
    // the one before.
    passed = 7;
    ASSERT_EQ(CrcCheckBuffer(flipped.data(), n, &passed), kOk);
    EXPECT_EQ(passed, 0) << "bit " << bit;
  }
}

// The CRC of no bytes is 0, so four zero bytes are an empty body followed by its own correct
// checksum. With fewer than four bytes there is no room for a checksum.
TEST_F(CrcTest, FourZeroBytesPassAndNoShorterBufferDoes) {
  const std::uint8_t zeros[4] = {};
  std::uint8_t passed = 0;
  ASSERT_EQ(CrcCheckBuffer(zeros, 4, &passed), kOk);
  EXPECT_EQ(passed, 1);

  // Every buffer of one or two bytes, and the three-byte ones nearest to passing.
  std::vector<std::vector<std::uint8_t>> shortBuffers{{0, 0, 0}, {0xFF, 0xFF, 0xFF}};
  // This adds 256 one-byte and 65,536 two-byte buffers to the two above.
  for (int a = 0; a < 256; ++a) {
    shortBuffers.push_back({static_cast<std::uint8_t>(a)});
    for (int b = 0; b < 256; ++b)
      shortBuffers.push_back({static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)});
  }
  for (const auto& buffer : shortBuffers) {
    passed = 7;
    ASSERT_EQ(CrcCheckBuffer(buffer.data(), static_cast<std::uint32_t>(buffer.size()), &passed),
              kOk);
    // ASSERT stops at the first wrong verdict instead of reporting up to thousands of them.
    ASSERT_EQ(passed, 0) << "length " << buffer.size() << " first byte " << int{buffer[0]};
  }
}

TEST_F(CrcTest, EmptyFeedsLeaveTheRegisterAlone) {
  const std::uint8_t byte = 0x5A;
  struct Feed {
    const std::uint8_t* data;
    std::uint32_t length;
  };
  // The last case has null data with a length of 1: the length alone must not cause a read, and
  // the feed counts as empty.
  for (const Feed feed : {Feed{&byte, 0}, Feed{nullptr, 0}, Feed{nullptr, 1}}) {
    CrcContext* context = nullptr;
    ASSERT_EQ(CrcCreate(&context, feed.data, feed.length), kOk);
    // Reading the register directly shows that creation with an empty feed leaves the start value,
    // before the final complement is applied.
    EXPECT_EQ(context->reg, 0xFFFFFFFFu);
    CrcUpdate(context, feed.data, feed.length);
    EXPECT_EQ(context->reg, 0xFFFFFFFFu);
    std::uint32_t value = 1;
    ASSERT_EQ(CrcFinish(context, &value), kOk);
    // The complement of the untouched 0xFFFFFFFF is 0. The value starts at 1 so that this 0 must
    // have been written.
    EXPECT_EQ(value, 0u);

    for (std::uint32_t start : {0u, 0x12345678u, 0xFFFFFFFFu}) {
      std::uint32_t reg = start;
      CrcUpdateRaw(&reg, feed.data, feed.length);
      EXPECT_EQ(reg, start);
    }
  }
}

// A zero register and a zero byte select table entry 0, which is 0, so nothing ever changes. This
// is why a CRC starts at all ones: from 0, leading zero bytes would go unnoticed.
TEST_F(CrcTest, RawRegisterFromZeroStaysZeroOverZeroBytes) {
  const std::vector<std::uint8_t> zeros(1000, 0);
  std::uint32_t reg = 0;
  CrcUpdateRaw(&reg, zeros.data(), static_cast<std::uint32_t>(zeros.size()));
  EXPECT_EQ(reg, 0u);
}

// The caller holds the raw form's only state, the register, so no context block is needed.
TEST_F(CrcTest, RawFormAllocatesNothing) {
  const auto bytes = RandomBytes(512, 3);
  const long before = heap::AllocationCalls();
  std::uint32_t reg = 0;
  CrcUpdateRaw(&reg, bytes.data(), 512);
  EXPECT_EQ(heap::AllocationCalls(), before);
}

TEST_F(CrcTest, MissingArgumentsAreRefusedWithoutReleasingTheContext) {
  CrcContext** noOut = nullptr;
  const std::uint8_t byte = 1;
  EXPECT_EQ(CrcCreate(noOut, &byte, 1), kInvalidArg);
  ExpectIdle();

  CrcContext* context = nullptr;
  ASSERT_EQ(CrcCreate(&context, &byte, 1), kOk);
  std::uint8_t flag = 7;
  std::uint32_t value = 7;
  // Each refusal must come before the context is released or an output is written. Otherwise the
  // count would leave 1 and the later calls would use a freed block.
  EXPECT_EQ(CrcCheckResidue(nullptr, &flag), kInvalidArg);
  EXPECT_EQ(CrcCheckResidue(context, nullptr), kInvalidArg);
  EXPECT_EQ(CrcFinish(nullptr, &value), kInvalidArg);
  EXPECT_EQ(CrcFinish(context, nullptr), kInvalidArg);
  EXPECT_EQ(flag, 7);
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(allocationCount, 1);

  // The context is still usable after the refusals, and this call releases it. The flag is 0
  // because the single byte 1 does not end in its own CRC.
  ASSERT_EQ(CrcCheckResidue(context, &flag), kOk);
  EXPECT_EQ(flag, 0);
}

TEST_F(CrcTest, CheckBufferMissingArgumentsFailWithoutAllocating) {
  const std::uint8_t bytes[4] = {};
  std::uint8_t flag = 7;
  struct Case {
    const char* what;
    const std::uint8_t* data;
    std::uint32_t length;
    std::uint8_t* flag;
  };
  const Case cases[] = {
      {"no data", nullptr, 4, &flag},
      {"zero length", bytes, 0, &flag},
      {"no flag", bytes, 4, nullptr},
  };
  // Unlike the context calls, this one reports missing arguments as kFail, the same code as for
  // lack of memory. Only the unchanged allocation count shows that the arguments were refused
  // first.
  for (const Case& c : cases) {
    const long before = heap::AllocationCalls();
    EXPECT_EQ(CrcCheckBuffer(c.data, c.length, c.flag), kFail) << c.what;
    EXPECT_EQ(heap::AllocationCalls(), before) << c.what;
    EXPECT_EQ(flag, 7) << c.what;
    ExpectIdle();
  }
}

}  // namespace
}  // namespace corvane
