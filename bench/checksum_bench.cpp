// The image checks over a 16 MiB image next to zlib's crc32, each in bytes per
// second so the ratios can be read off one run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "image/crc.h"
#include "image/identify_image.h"
#include "image/markers.h"

namespace corvane {
namespace {

constexpr std::uint32_t kImageSize = 16u << 20;

// Random bytes with the family-2 marker ending at the very last byte, so the
// identification scan has to cross the whole buffer.
const std::vector<std::uint8_t>& Image() {
  static const std::vector<std::uint8_t> image = [] {
    std::vector<std::uint8_t> bytes(kImageSize);
    std::mt19937 engine(2010);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(engine());
    const NoticeMarker& marker = *FindNoticeMarker(2);
    const std::size_t at = bytes.size() - marker.MatchedLength();
    for (std::size_t i = 0; i < marker.MatchedLength(); ++i) bytes[at + i] = marker.ByteAt(i);
    return bytes;
  }();
  return image;
}

void Processed(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kImageSize);
}

void BM_CrcUpdateRaw(benchmark::State& state) {
  const auto& image = Image();
  for (auto _ : state) {
    std::uint32_t reg = 0;
    CrcUpdateRaw(&reg, image.data(), kImageSize);
    benchmark::DoNotOptimize(reg);
  }
  Processed(state);
}

void BM_CrcCheckBuffer(benchmark::State& state) {
  const auto& image = Image();
  for (auto _ : state) {
    std::uint8_t passed = 0;
    if (Failed(CrcCheckBuffer(image.data(), kImageSize, &passed))) state.SkipWithError("failed");
    benchmark::DoNotOptimize(passed);
  }
  Processed(state);
}

void BM_IdentifyImage(benchmark::State& state) {
  const auto& image = Image();
  for (auto _ : state) {
    std::int32_t family = -1;
    if (Failed(IdentifyImage(image.data(), kImageSize, &family)) || family != 2)
      state.SkipWithError("marker not found");
    benchmark::DoNotOptimize(family);
  }
  Processed(state);
}

void BM_ZlibCrc32(benchmark::State& state) {
  const auto& image = Image();
  for (auto _ : state) {
    uLong crc = crc32(0L, image.data(), kImageSize);
    benchmark::DoNotOptimize(crc);
  }
  Processed(state);
}

BENCHMARK(BM_CrcUpdateRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrcCheckBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdentifyImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCrc32)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane

BENCHMARK_MAIN();
