// SPDX-License-Identifier: Apache-2.0
// SHA-256 against the published test vectors, whole and fed in pieces that
// cross the 64-byte blocks at every place.
#include "image/sha256.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace corvane {
namespace {

// Both tests walk one table of messages and compare lower-case hex text. The first hashes each
// message in a single Sha256Hex call. The second gives each split point a fresh Sha256, calls Add
// twice and Finish once, and renders the digest through Hex.
struct Vector {
  std::string message;
  const char* digest;
};

std::vector<Vector> Vectors() {
  return {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
       "nopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
}

const std::uint8_t* Bytes(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

std::string Hex(const Sha256::Digest& digest) {
  std::string text;
  // Two digits and the terminator. The zero padding matters: byte 0x0a must become "0a", or the
  // text would come out short.
  char pair[3];
  for (const std::uint8_t byte : digest) {
    std::snprintf(pair, sizeof pair, "%02x", byte);
    text += pair;
  }
  return text;
}

TEST(Sha256, GivesThePublishedDigests) {
  for (const Vector& v : Vectors()) {
    // Cut to 20 characters so that a failure does not print the million-letter message.
    SCOPED_TRACE(v.message.substr(0, 20));
    EXPECT_EQ(Sha256Hex(Bytes(v.message), v.message.size()), v.digest);
  }
}

TEST(Sha256, GivesTheSameDigestFedInPieces) {
  for (const Vector& v : Vectors()) {
    // Trying every split of the million-byte message would hash it a million times over. The
    // lengths left are 0, 3, 56 and 112.
    if (v.message.size() > 1000) continue;
    // Both ends are included, so an Add of zero bytes is tried before and after the data.
    for (std::size_t split = 0; split <= v.message.size(); ++split) {
      Sha256 hash;
      hash.Add(Bytes(v.message), split);
      hash.Add(Bytes(v.message) + split, v.message.size() - split);
      EXPECT_EQ(Hex(hash.Finish()), v.digest) << "split at " << split;
    }
  }
}

}  // namespace
}  // namespace corvane
