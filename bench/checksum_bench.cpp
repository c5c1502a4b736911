// SPDX-License-Identifier: Apache-2.0
// The image checks and the read-back compare over 16 and 64 MiB images next to
// zlib's crc32, memchr and memcmp, in bytes per second, with the goals' ratios
// printed at the end of the run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "bench/ratio_reporter.h"
#include "flash/first_difference.h"
#include "image/crc.h"
#include "image/crc_kernels.h"
#include "image/identify_image.h"
#include "image/markers.h"

namespace corvane {
namespace {

// Never in the image, so memchr for it crosses the whole buffer.
constexpr std::uint8_t kAbsentByte = 0xFF;

// Random bytes with the family-2 marker ending at the very last byte, so the
// identification scan has to cross the whole buffer.
const std::vector<std::uint8_t>& Image(std::int64_t mib) {
  // The map lives as long as the process, so each size is built once and shared by the benchmarks
  // that ask for it. References to map elements stay valid when other sizes are added later, which
  // lets callers hold on to the result. An empty vector means the size has not been built yet.
  static std::map<std::int64_t, std::vector<std::uint8_t>> images;
  std::vector<std::uint8_t>& bytes = images[mib];
  if (!bytes.empty()) return bytes;
  // The shift turns MiB into bytes: 16 becomes 16,777,216. The result is a multiple of 8, which
  // the fill loop needs because it writes eight bytes per step without checking the end.
  bytes.resize(static_cast<std::size_t>(mib) << 20);
  // The fixed seed gives the same image in each run, so rates from different runs compare the same
  // work.
  std::mt19937_64 engine(2010);
  for (std::size_t i = 0; i < bytes.size(); i += 8) {
    const std::uint64_t word = engine();
    for (std::size_t j = 0; j < 8; ++j) {
      const auto byte = static_cast<std::uint8_t>(word >> (8 * j));
      bytes[i + j] = byte == kAbsentByte ? 0xFE : byte;
    }
  }
  const NoticeMarker& marker = *FindNoticeMarker(2);
  // The marker overwrites the tail of the random bytes: at plus the matched length is exactly the
  // buffer's size.
  const std::size_t at = bytes.size() - marker.MatchedLength();
  for (std::size_t i = 0; i < marker.MatchedLength(); ++i) bytes[at + i] = marker.ByteAt(i);
  return bytes;
}

// The image functions and zlib take 32-bit lengths; 64 MiB is 67,108,864, well within range.
std::uint32_t Size(const std::vector<std::uint8_t>& image) {
  return static_cast<std::uint32_t>(image.size());
}

// Call this after the timing loop, when the iteration count is final. Google Benchmark divides the
// total by the measured time to get bytes_per_second, the counter the ratio reporter reads.
void Processed(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes));
}

void BM_CrcRaw(benchmark::State& state) {
  // Fetched before the loop, so building the image is not timed.
  const auto& image = Image(state.range(0));
  for (auto _ : state) {
    // The register restarts at 0 in each iteration, so the iterations do identical work.
    // DoNotOptimize keeps the compiler from dropping a result nobody reads.
    std::uint32_t reg = 0;
    CrcUpdateRaw(&reg, image.data(), Size(image));
    benchmark::DoNotOptimize(reg);
  }
  Processed(state, image.size());
}

void BM_CrcContext(benchmark::State& state) {
  const auto& image = Image(state.range(0));
  for (auto _ : state) {
    std::uint8_t passed = 0;
    // Only a failed call stops the benchmark. The verdict in passed is not checked, since the time
    // is what counts here.
    if (Failed(CrcCheckBuffer(image.data(), Size(image), &passed))) state.SkipWithError("failed");
    benchmark::DoNotOptimize(passed);
  }
  Processed(state, image.size());
}

// The portable path, for processors without carry-less multiply.
void BM_CrcSliceBy8(benchmark::State& state) {
  const auto& image = Image(state.range(0));
  for (auto _ : state) {
    // Calls the kernel directly, so the measured path does not depend on what the processor
    // supports.
    benchmark::DoNotOptimize(crc::SliceBy8(0, image.data(), image.size()));
  }
  Processed(state, image.size());
}

void BM_ZlibCrc32(benchmark::State& state) {
  const auto& image = Image(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(crc32(0L, image.data(), Size(image)));
  }
  Processed(state, image.size());
}

void BM_IdentifyImage(benchmark::State& state) {
  const auto& image = Image(state.range(0));
  for (auto _ : state) {
    // Starts at a value that is not the expected family, so a call that succeeds without setting
    // it is caught. A scan that missed the marker or stopped early could otherwise show a
    // flattering rate.
    std::int32_t family = -1;
    if (Failed(IdentifyImage(image.data(), Size(image), &family)) || family != 2)
      state.SkipWithError("marker not found");
    benchmark::DoNotOptimize(family);
  }
  Processed(state, image.size());
}

// One memchr over the whole image: the speed limit of any scan.
void BM_Memchr(benchmark::State& state) {
  const auto& image = Image(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::memchr(image.data(), kAbsentByte, image.size()));
  }
  Processed(state, image.size());
}

// memchr from one 'P' to the next across the image, as the scan skips.
void BM_MemchrEveryP(benchmark::State& state) {
  const auto& image = Image(state.range(0));
  const std::uint8_t* end = image.data() + image.size();
  for (auto _ : state) {
    std::size_t hits = 0;
    // The increment steps past the hit just found, so the next search cannot find it again. A hit
    // on the last byte moves at to end and stops the loop. Random bytes give about one hit in 256,
    // or some 65,536 in 16 MiB.
    for (const std::uint8_t* at = image.data(); at < end; ++at, ++hits) {
      at = static_cast<const std::uint8_t*>(std::memchr(at, 'P', end - at));
      // Leaves before the increment, so a null pointer is never advanced and the final miss is not
      // counted as a hit.
      if (at == nullptr) break;
    }
    benchmark::DoNotOptimize(hits);
  }
  Processed(state, image.size());
}

// A read-back that matches: the compare has to cross the whole buffer.
const std::vector<std::uint8_t>& ReadBack(std::int64_t mib) {
  static std::map<std::int64_t, std::vector<std::uint8_t>> copies;
  std::vector<std::uint8_t>& copy = copies[mib];
  // A real copy with its own storage, so the compares read two separate buffers as they would
  // after a read-back.
  if (copy.empty()) copy = Image(mib);
  return copy;
}

void BM_Compare(benchmark::State& state) {
  const auto& image = Image(state.range(0));
  const auto& readBack = ReadBack(state.range(0));
  for (auto _ : state) {
    // Testing the result also uses it, so this loop needs no DoNotOptimize.
    if (FirstDifference(image.data(), readBack.data(), Size(image))) state.SkipWithError("differ");
  }
  Processed(state, image.size());
}

void BM_Memcmp(benchmark::State& state) {
  const auto& image = Image(state.range(0));
  const auto& readBack = ReadBack(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::memcmp(image.data(), readBack.data(), image.size()));
  }
  Processed(state, image.size());
}

// The argument becomes part of the benchmark's name, as in BM_CrcRaw/16. Goals() builds the same
// names by hand, so a size changed here must be changed there too.
#define CORVANE_SIZES(name) BENCHMARK(name)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)
CORVANE_SIZES(BM_CrcRaw);
CORVANE_SIZES(BM_CrcContext);
CORVANE_SIZES(BM_CrcSliceBy8);
CORVANE_SIZES(BM_ZlibCrc32);
CORVANE_SIZES(BM_IdentifyImage);
CORVANE_SIZES(BM_Memchr);
CORVANE_SIZES(BM_MemchrEveryP);
CORVANE_SIZES(BM_Compare);
CORVANE_SIZES(BM_Memcmp);

// Pairs are matched by name alone, and a name that was not measured drops its line from the
// report. Titles in parentheses carry a goal of 0.0, which any rate meets: they are there for
// information.
std::vector<bench::Ratio> Goals() {
  std::vector<bench::Ratio> goals;
  for (const char* mib : {"16", "64"}) {
    const std::string at = std::string("/") + mib;
    const std::string size = std::string(" @") + mib + " MiB";
    goals.push_back(
        {"CRC raw form / zlib crc32" + size, "BM_CrcRaw" + at, "BM_ZlibCrc32" + at, 1.0});
    goals.push_back(
        {"CRC context form / zlib crc32" + size, "BM_CrcContext" + at, "BM_ZlibCrc32" + at, 1.0});
    goals.push_back({"(portable slice-by-8 / zlib crc32)" + size, "BM_CrcSliceBy8" + at,
                     "BM_ZlibCrc32" + at, 0.0});
    // With memchr at 20 GB/s, the scan needs at least 10 GB/s to meet 0.5.
    goals.push_back(
        {"IdentifyImage / memchr" + size, "BM_IdentifyImage" + at, "BM_Memchr" + at, 0.5});
    goals.push_back({"(IdentifyImage / memchr every 'P')" + size, "BM_IdentifyImage" + at,
                     "BM_MemchrEveryP" + at, 0.0});
    goals.push_back({"Compare / memcmp" + size, "BM_Compare" + at, "BM_Memcmp" + at, 0.7});
  }
  return goals;
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows, so whatever is left is a mistake and ends the
  // program before anything is measured.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  corvane::bench::RatioReporter reporter(corvane::Goals());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // A missed goal shows in the printed table but does not change the exit code.
  return 0;
}
