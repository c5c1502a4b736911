// SPDX-License-Identifier: Apache-2.0
#pragma once
// Constants for folding the CRC with carry-less multiplication.
//
// A 16-byte block read little-endian is a polynomial of degree below 128 whose
// highest term is the first bit the byte step sees; its low 64-bit half holds
// the upper terms (H), its high half the lower ones (L). Moving a block D bits
// further along the message multiplies it by x^D; modulo the CRC polynomial P
// that is H * (x^(D+64) mod P) + L * (x^D mod P), two products that fit in one
// block. The multiply of reflected halves yields the product times x, so the
// constants are taken one power lower. Nothing but congruence modulo P is
// needed: the last block, stepped from register 0, then gives the register.
#include <cstdint>

namespace corvane::crc {

// x^n mod P in the register's reflected form (bit i is the term x^(31-i)).
constexpr std::uint32_t XPowerModP(unsigned n) {
  std::uint32_t reg = 0x80000000u;  // x^0
  for (unsigned i = 0; i < n; ++i) reg = (reg & 1u) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
  return reg;
}

// The register's reflected form placed as a reflected 64-bit multiplicand.
constexpr std::uint64_t Multiplicand(unsigned n) {
  return std::uint64_t{XPowerModP(n)} << 32;
}

struct FoldConstants {
  std::uint64_t upper;  // multiplies H
  std::uint64_t lower;  // multiplies L
};

constexpr FoldConstants FoldBy(unsigned bits) {
  return FoldConstants{Multiplicand(bits + 63), Multiplicand(bits - 1)};
}

// x^32 mod P is P's own lower terms.
static_assert(XPowerModP(32) == 0xEDB88320u);

}  // namespace corvane::crc
