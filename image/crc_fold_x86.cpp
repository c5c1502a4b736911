// SPDX-License-Identifier: Apache-2.0
#include "image/crc_fold.h"
#include "image/crc_kernels.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace corvane::crc {
namespace {

constexpr std::size_t kBlock = 16;
constexpr std::size_t kLanes = 4;
constexpr std::size_t kRound = kBlock * kLanes;

__attribute__((target("pclmul"))) inline __m128i Constants(FoldConstants k) {
  return _mm_set_epi64x(static_cast<long long>(k.lower), static_cast<long long>(k.upper));
}

// x moved `k`'s distance along the message, modulo P.
__attribute__((target("pclmul"))) inline __m128i Fold(__m128i x, __m128i k) {
  return _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11));
}

__attribute__((target("pclmul"))) inline __m128i Load(const std::uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Four lanes of blocks 64 bytes apart, folded into one block.
__attribute__((target("pclmul"))) __m128i FoldLanes(__m128i first, const std::uint8_t*& data,
                                                    std::size_t& length) {
  __m128i lane[kLanes] = {first, Load(data + 16), Load(data + 32), Load(data + 48)};
  data += kRound;
  length -= kRound;
  const __m128i byRound = Constants(FoldBy(8 * kRound));
  for (; length >= kRound; data += kRound, length -= kRound) {
    // Unrolled, the lanes stay in registers and their folds overlap; as a
    // loop they went through memory one after another.
#pragma GCC unroll 4
    for (std::size_t i = 0; i < kLanes; ++i) {
      lane[i] = _mm_xor_si128(Fold(lane[i], byRound), Load(data + kBlock * i));
    }
  }
  __m128i x = _mm_xor_si128(Fold(lane[0], Constants(FoldBy(3 * 128))),
                            Fold(lane[1], Constants(FoldBy(2 * 128))));
  x = _mm_xor_si128(x, Fold(lane[2], Constants(FoldBy(128))));
  return _mm_xor_si128(x, lane[3]);
}

}  // namespace

bool CarrylessAvailable() {
  static const bool available = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
  return available;
}

__attribute__((target("pclmul"))) std::uint32_t FoldCarryless(std::uint32_t reg,
                                                              const std::uint8_t* data,
                                                              std::size_t length) {
  // The start register meets the first four bytes, as in the byte step.
  const __m128i first = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(reg)));
  __m128i x = FoldLanes(first, data, length);
  const __m128i byBlock = Constants(FoldBy(128));
  for (; length >= kBlock; data += kBlock, length -= kBlock) {
    x = _mm_xor_si128(Fold(x, byBlock), Load(data));
  }
  alignas(16) std::uint8_t last[kBlock];
  _mm_store_si128(reinterpret_cast<__m128i*>(last), x);
  return SliceBy8(0, last, kBlock);
}

}  // namespace corvane::crc

#else

namespace corvane::crc {

bool CarrylessAvailable() {
  return false;
}

std::uint32_t FoldCarryless(std::uint32_t reg, const std::uint8_t* data, std::size_t length) {
  return SliceBy8(reg, data, length);
}

}  // namespace corvane::crc

#endif
