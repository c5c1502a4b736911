// SPDX-License-Identifier: Apache-2.0
// Every fast way of running the CRC against the byte step and against zlib,
// over random lengths, alignments and start registers.
#include "image/crc_kernels.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "image/crc.h"
#include "tests/image/random_bytes.h"

namespace corvane {
namespace {

// zlib complements before and after; the raw step does neither.
std::uint32_t ZlibStep(std::uint32_t reg, const std::uint8_t* data, std::size_t length) {
  // For reg 0xFFFFFFFF zlib is handed 0, complements it back to 0xFFFFFFFF, runs the bytes and
  // complements the result; the outer complement undoes that last step and leaves the bare
  // register.
  return ~static_cast<std::uint32_t>(crc32(~reg & 0xFFFFFFFFu, data, static_cast<uInt>(length)));
}

std::uint32_t RawForm(std::uint32_t reg, const std::uint8_t* data, std::size_t length) {
  CrcUpdateRaw(&reg, data, static_cast<std::uint32_t>(length));
  return reg;
}

// The context form always starts at 0xFFFFFFFF.
std::uint32_t ContextForm(std::uint32_t, const std::uint8_t* data, std::size_t length) {
  CrcContext* context = nullptr;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
  // function that returns one.
  EXPECT_EQ(CrcCreate(&context, data, static_cast<std::uint32_t>(length)), kOk);
  std::uint32_t value = 0;
  EXPECT_EQ(CrcFinish(context, &value), kOk);
  // CrcFinish gives the complemented CRC and releases the context; complementing again recovers
  // the register that the byte step would hold.
  return ~value;
}

// When anyStart is false, run ignores its first argument, so its result may only be compared with
// a byte step that began at 0xFFFFFFFF.
struct Kernel {
  const char* name;
  std::uint32_t (*run)(std::uint32_t, const std::uint8_t*, std::size_t);
  bool anyStart;
};

std::vector<Kernel> Kernels() {
  return {{"slice by 8", crc::SliceBy8, true},
          {"feed", crc::Feed, true},
          {"raw form", RawForm, true},
          {"context form", ContextForm, false},
          {"zlib", ZlibStep, true}};
}

// A slice of one shared random buffer. The offset stays below 16, and offset plus length must stay
// inside the buffer.
struct Piece {
  std::size_t offset;
  std::size_t length;
  std::uint32_t start;
};

// Random lengths 0-100,000 at every alignment within 16 bytes, random starts;
// the lengths near a fold round's edges are always among them.
std::vector<Piece> RandomPieces(std::size_t count, std::size_t bufferSize) {
  // The fixed seed gives the same pieces on every run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 engine(13);
  std::uniform_int_distribution<std::size_t> length(0, 100000);
  std::uniform_int_distribution<std::uint32_t> start;
  std::vector<Piece> pieces;
  // The offset follows from the length: 17 starts at offset 1, 319 at offset 15. These 16 fixed
  // pieces come first, so a count of 400 leaves 384 random ones, 24 at each offset.
  for (std::size_t n : {0, 1, 15, 16, 17, 63, 64, 65, 127, 128, 255, 256, 257, 319, 320, 321}) {
    pieces.push_back({n % 16, n, start(engine)});
  }
  while (pieces.size() < count) {
    const std::size_t n = length(engine);
    // The 16 bytes held back leave room for the largest offset: in a buffer of 100,016 bytes,
    // offset 15 plus length 100,000 ends at 100,015.
    pieces.push_back({pieces.size() % 16, std::min(n, bufferSize - 16), start(engine)});
  }
  return pieces;
}

TEST(CrcKernelsTest, EveryKernelEqualsTheByteStep) {
  const auto bytes = RandomBytes(100016, 5);
  for (const Piece& p : RandomPieces(400, bytes.size())) {
    const std::uint8_t* data = bytes.data() + p.offset;
    // Two references are needed because the context form cannot take the piece's own start
    // register.
    const std::uint32_t fromStart = crc::StepBytes(p.start, data, p.length);
    const std::uint32_t fromOnes = crc::StepBytes(0xFFFFFFFFu, data, p.length);
    for (const Kernel& k : Kernels()) {
      const std::uint32_t start = k.anyStart ? p.start : 0xFFFFFFFFu;
      ASSERT_EQ(k.run(start, data, p.length), k.anyStart ? fromStart : fromOnes)
          << k.name << ", length " << p.length << ", offset " << p.offset << ", start " << start;
    }
  }
}

TEST(CrcKernelsTest, CarrylessFoldEqualsTheByteStep) {
  if (!crc::CarrylessAvailable()) GTEST_SKIP() << "no carry-less multiply on this processor";
  const auto bytes = RandomBytes(100016, 6);
  for (const Piece& p : RandomPieces(400, bytes.size())) {
    // The fold takes whole blocks, at least four of them.
    const std::size_t length = std::max<std::size_t>(64, p.length & ~std::size_t{15});
    // Clearing the low four bits turns 321 into 320, and the floor lifts 15 to 64. Neither can
    // pass the buffer's end, since the longest piece, 100,000, is already a multiple of 16.
    const std::uint8_t* data = bytes.data() + p.offset;
    ASSERT_EQ(crc::FoldCarryless(p.start, data, length), crc::StepBytes(p.start, data, length))
        << "length " << length << ", offset " << p.offset << ", start " << p.start;
  }
}

TEST(CrcKernelsTest, LargeImagesEqualZlibAndTheByteStep) {
  for (std::size_t mib : {16, 64}) {
    // Of the three extra bytes, one shifts the data off the buffer's start and two stay unused
    // behind it, so the length is exactly 16 or 64 MiB. The start is all ones for every form
    // because the context form has no other.
    const auto bytes = QuickRandomBytes((mib << 20) + 3, static_cast<std::uint32_t>(mib));
    const std::uint8_t* data = bytes.data() + 1;
    const std::size_t length = bytes.size() - 3;
    const std::uint32_t expected = crc::StepBytes(0xFFFFFFFFu, data, length);
    EXPECT_EQ(ZlibStep(0xFFFFFFFFu, data, length), expected) << mib << " MiB";
    EXPECT_EQ(RawForm(0xFFFFFFFFu, data, length), expected) << mib << " MiB";
    EXPECT_EQ(ContextForm(0xFFFFFFFFu, data, length), expected) << mib << " MiB";
  }
}

}  // namespace
}  // namespace corvane
