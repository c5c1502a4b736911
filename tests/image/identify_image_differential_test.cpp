// SPDX-License-Identifier: Apache-2.0
// The skipping scan against the plain three-counter rule over many generated
// images built from marker pieces.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "image/identify_image.h"
#include "image/markers.h"

namespace corvane {
namespace {

struct Verdict {
  ResultCode result;
  std::int32_t family;
  bool operator==(const Verdict&) const = default;
};

// Every byte through all three counters, as the rule states it.
Verdict ThreeCounterRule(const std::vector<std::uint8_t>& image) {
  std::array<std::size_t, NOTICE_MARKERS.size()> matched{};
  for (std::uint8_t byte : image) {
    for (std::size_t m = 0; m < matched.size(); ++m) {
      matched[m] = byte == NOTICE_MARKERS[m].ByteAt(matched[m]) ? matched[m] + 1 : 0;
    }
    std::optional<std::int32_t> family;
    for (std::size_t m = 0; m < matched.size(); ++m) {
      if (matched[m] == NOTICE_MARKERS[m].MatchedLength()) family = NOTICE_MARKERS[m].family;
    }
    if (family) return {kOk, *family};
  }
  return {kFail, -1};
}

class ImageGenerator {
 public:
  explicit ImageGenerator(std::uint32_t seed) : engine_(seed) {}

  std::vector<std::uint8_t> Next() {
    std::vector<std::uint8_t> image;
    const int pieces = Below(6);
    for (int i = 0; i < pieces; ++i) AddPiece(image);
    return image;
  }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
  const NoticeMarker& AnyMarker() { return NOTICE_MARKERS[Below(3)]; }

  void AddPiece(std::vector<std::uint8_t>& image) {
    const NoticeMarker& marker = AnyMarker();
    const std::string text(marker.text);
    switch (Below(7)) {
      case 0:  // noise, rich in the bytes the markers use
        for (int n = Below(40); n > 0; --n) image.push_back(NoiseByte(marker));
        break;
      case 1:  // a fragment: a marker's start, sometimes with a zero after it
        Append(image, text.substr(0, Below(static_cast<int>(text.size()) + 1)));
        if (Below(2) == 0) image.push_back(0);
        break;
      case 2:  // a whole marker with its zero
        Append(image, text);
        image.push_back(0);
        break;
      case 3:  // a whole marker without its zero
        Append(image, text);
        break;
      case 4:  // a run of P just before a marker
        for (int n = 1 + Below(4); n > 0; --n) image.push_back('P');
        Append(image, text);
        image.push_back(0);
        break;
      case 5:  // a marker with one byte changed
        Append(image, text);
        image[image.size() - 1 - Below(static_cast<int>(text.size()))] ^= 0x20;
        image.push_back(0);
        break;
      default:  // a marker whose zero is the image's last byte, if nothing follows
        Append(image, text);
        image.push_back(0);
        return;
    }
  }

  std::uint8_t NoiseByte(const NoticeMarker& marker) {
    switch (Below(4)) {
      case 0:
        return 'P';
      case 1:
        return 0;
      case 2:
        return marker.ByteAt(Below(static_cast<int>(marker.MatchedLength())));
      default:
        return static_cast<std::uint8_t>(Below(256));
    }
  }

  static void Append(std::vector<std::uint8_t>& image, const std::string& text) {
    image.insert(image.end(), text.begin(), text.end());
  }

  std::mt19937 engine_;
};

TEST(IdentifyImageDifferentialTest, SkippingScanAgreesWithTheThreeCounterRule) {
  ImageGenerator generator(2010);
  std::map<std::int32_t, int> found;
  for (int n = 0; n < 25000; ++n) {
    const auto image = generator.Next();
    std::int32_t family = -1;
    const ResultCode result =
        IdentifyImage(image.data(), static_cast<std::uint32_t>(image.size()), &family);
    const Verdict expected = ThreeCounterRule(image);
    if (image.empty()) {
      ASSERT_EQ(result, kFail);
      continue;
    }
    ASSERT_EQ((Verdict{result, Succeeded(result) ? family : -1}), expected)
        << "image " << n << ": " << std::string(image.begin(), image.end());
    ++found[expected.family];
  }
  // The generator must reach every outcome often, or the agreement means little.
  for (std::int32_t outcome : {-1, 0, 1, 2}) EXPECT_GT(found[outcome], 1000) << outcome;
}

}  // namespace
}  // namespace corvane
