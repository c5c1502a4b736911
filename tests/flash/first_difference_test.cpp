// SPDX-License-Identifier: Apache-2.0
#include "flash/first_difference.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace corvane {
namespace {

// Lengths around the search's chunk edges, a difference at each interesting
// place (first byte, chunk edges, last byte) and at random ones, sometimes
// followed by further differences that must not be reported.
TEST(FirstDifferenceTest, FindsExactlyTheFirstDifferingByte) {
  std::mt19937 engine(21);
  const std::uint32_t chunk = 64u << 10;
  for (std::uint32_t length : {1u, 2u, 7u, chunk - 1, chunk, chunk + 1, 3 * chunk + 5}) {
    std::vector<std::uint8_t> a(length);
    for (auto& byte : a) byte = static_cast<std::uint8_t>(engine());
    EXPECT_EQ(FirstDifference(a.data(), a.data(), length), std::nullopt) << length;

    std::vector<std::uint32_t> places{0, length - 1, length / 2};
    for (std::uint32_t edge = chunk; edge < length; edge += chunk) {
      places.insert(places.end(), {edge - 1, edge});
    }
    for (int i = 0; i < 20; ++i) places.push_back(engine() % length);
    for (std::uint32_t at : places) {
      auto b = a;
      b[at] ^= static_cast<std::uint8_t>(1u << (engine() % 8));
      if (at + 1 < length) b[length - 1] ^= 0x80;
      EXPECT_EQ(FirstDifference(a.data(), b.data(), length), at) << length << " at " << at;
    }
  }
}

TEST(FirstDifferenceTest, ZeroLengthHasNoDifference) {
  const std::uint8_t a = 1;
  const std::uint8_t b = 2;
  EXPECT_EQ(FirstDifference(&a, &b, 0), std::nullopt);
}

}  // namespace
}  // namespace corvane
