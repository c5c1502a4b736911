// SPDX-License-Identifier: Apache-2.0
#include "image/byte_pair_scan.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace corvane {
namespace {

// Finds successive starts of a byte pair by keeping a 64-bit mask of the hits in one 64-byte
// block. Load moves on to the next block with a hit, by vector scan where there is one and then by
// a byte loop for the tail. Next drops the hits before its argument and returns the lowest one
// left. Dropped hits are not restored and blocks only move forward, so the offsets passed to Next
// must not decrease.
constexpr std::size_t kBlock = 64;

struct Found {
  std::size_t block;
  std::uint64_t hits;
};

// The whole blocks from `block` on, up to the first with a hit. Each block
// also reads the byte after it, for a pair that ends there. Most blocks have
// no hit, which is decided before the masks are put together.
#if defined(__x86_64__)
__attribute__((target("avx2"))) Found SkipWide(const std::uint8_t* data, std::size_t block,
                                               std::size_t length, std::uint8_t first,
                                               std::uint8_t second) {
  const __m256i a = _mm256_set1_epi8(static_cast<char>(first));
  const __m256i b = _mm256_set1_epi8(static_cast<char>(second));
  // The strict bound keeps the extra byte inside the buffer: with length 64, the load at 33 would
  // reach offset 64, so block 0 is left to the byte loop.
  for (; block + kBlock < length; block += kBlock) {
    const std::uint8_t* at = data + block;
    const __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i y0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
    const __m256i x1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    const __m256i y1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 33));
    const __m256i h0 = _mm256_and_si256(_mm256_cmpeq_epi8(x0, a), _mm256_cmpeq_epi8(y0, b));
    const __m256i h1 = _mm256_and_si256(_mm256_cmpeq_epi8(x1, a), _mm256_cmpeq_epi8(y1, b));
    const __m256i any = _mm256_or_si256(h0, h1);
    if (_mm256_testz_si256(any, any)) continue;
    const auto low = static_cast<std::uint32_t>(_mm256_movemask_epi8(h0));
    const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(h1));
    // The second half starts at byte 32, so a pair at offset 40 is bit 8 of `high` and bit 40 of
    // the mask.
    return Found{block, std::uint64_t{low} | std::uint64_t{high} << 32};
  }
  return Found{block, 0};
}

Found SkipNarrow(const std::uint8_t* data, std::size_t block, std::size_t length,
                 std::uint8_t first, std::uint8_t second) {
  const __m128i a = _mm_set1_epi8(static_cast<char>(first));
  const __m128i b = _mm_set1_epi8(static_cast<char>(second));
  for (; block + kBlock < length; block += kBlock) {
    std::uint64_t hits = 0;
    for (std::size_t part = 0; part < 4; ++part) {
      const std::uint8_t* at = data + block + 16 * part;
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
      const __m128i h = _mm_and_si128(_mm_cmpeq_epi8(x, a), _mm_cmpeq_epi8(y, b));
      // Part 2 covers offsets 32 to 47 and fills those bits; the mask is widened first because
      // shifts go up to 48.
      hits |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(h))} << (16 * part);
    }
    if (hits != 0) return Found{block, hits};
  }
  return Found{block, 0};
}

Found SkipWholeBlocks(const std::uint8_t* data, std::size_t block, std::size_t length,
                      std::uint8_t first, std::uint8_t second) {
  // The processor is asked once. SkipNarrow needs no such test, as SSE2 is part of x86-64.
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide ? SkipWide(data, block, length, first, second)
              : SkipNarrow(data, block, length, first, second);
}
#else
Found SkipWholeBlocks(const std::uint8_t*, std::size_t block, std::size_t, std::uint8_t,
                      std::uint8_t) {
  return Found{block, 0};
}
#endif

}  // namespace

void BytePairScan::Load(std::size_t start) {
  const Found found = SkipWholeBlocks(data_, start, length_, first_, second_);
  block_ = found.block;
  hits_ = found.hits;
  // The last blocks (or every block where there is no vector unit).
  for (; hits_ == 0 && block_ < length_; block_ += kBlock) {
    // The last byte of the buffer has no successor, so it is never tested as a start.
    for (std::size_t i = 0; i < kBlock && block_ + i + 1 < length_; ++i) {
      const std::uint8_t* at = data_ + block_ + i;
      if (at[0] == first_ && at[1] == second_) hits_ |= std::uint64_t{1} << i;
    }
    if (hits_ != 0) return;
  }
}

std::size_t BytePairScan::Next(std::size_t at) {
  if (at >= length_) return length_;
  // Blocks stay on multiples of 64: `at` = 130 loads from 128.
  if (at >= block_ + kBlock) Load(at - at % kBlock);
  // Load leaves `block_` no lower than the rounded-down `at`, so the shift stays within 0 to 63; a
  // shift of 64 would be undefined.
  if (at >= block_) hits_ &= ~std::uint64_t{0} << (at - block_);  // the hits before `at`
  if (hits_ == 0) Load(block_ + kBlock);
  // Also keeps a zero mask from __builtin_ctzll, whose result is undefined for 0.
  if (hits_ == 0) return length_;
  return block_ + static_cast<std::size_t>(__builtin_ctzll(hits_));
}

}  // namespace corvane
