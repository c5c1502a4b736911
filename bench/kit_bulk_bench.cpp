// SPDX-License-Identifier: Apache-2.0
// The kit's cost per bulk call: 512-byte WDU_TransferBulk calls out and in
// over the simulated bus to a peer that does nothing but copy, next to the
// same peer called directly. A whole flash of 64 MiB makes 262,144 such calls.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "bench/ratio_reporter.h"
#include "kit/kit.h"
#include "kit/simulated/simulated_bus.h"
#include "kit/wdu.h"

namespace corvane {
namespace {

constexpr std::uint16_t kVendor = 0x1234;
constexpr std::uint8_t kOut = 0x01;
constexpr std::uint8_t kIn = 0x81;
constexpr std::uint32_t kPiece = 512;

// One interface with a bulk pair; what it is sent it copies into one piece,
// and it reads that piece back.
class CopyingPeer : public kit::DevicePeer {
 public:
  kit::DeviceInfo Descriptors() const override {
    kit::DeviceInfo info;
    info.device = WDU_DEVICE_DESCRIPTOR{18, 1, 0x0200, 0, 0, 0, 64, kVendor, 1, 0x0100, 0, 0, 0, 1};
    info.configuration = WDU_CONFIGURATION_DESCRIPTOR{9, 2, 0, 1, 1, 0, 0x80, 50};
    kit::AltSettingInfo alt;
    alt.descriptor = WDU_INTERFACE_DESCRIPTOR{9, 4, 0, 0, 2, 0xFF, 0, 0, 0};
    for (std::uint8_t address : {kOut, kIn})
      alt.endpoints.push_back(WDU_ENDPOINT_DESCRIPTOR{7, 5, address, 2, 512, 0});
    info.interfaces.push_back(kit::InterfaceInfo{0, {alt}, 0});
    return info;
  }
  kit::PeerAnswer BulkOut(std::uint8_t, const std::uint8_t* data, std::uint32_t size) override {
    std::memcpy(piece_, data, size);
    return {kit::PeerAnswer::Kind::Ok, size};
  }
  kit::PeerAnswer BulkIn(std::uint8_t, std::uint8_t* data, std::uint32_t size) override {
    std::memcpy(data, piece_, size);
    return {kit::PeerAnswer::Kind::Ok, size};
  }
  kit::PeerAnswer Control(const kit::SetupPacket&, std::uint8_t*) override { return {}; }
  void SetUnplugHandler(std::function<void()>) override {}

 private:
  std::uint8_t piece_[kPiece] = {};
};

std::atomic<WDU_DEVICE_HANDLE> attached{nullptr};

BOOL Attach(WDU_DEVICE_HANDLE device, WDU_DEVICE*, void*) {
  attached = device;
  return 1;
}

// The simulated bus with the peer plugged in and one connection open on it.
struct OpenKit {
  OpenKit() {
    kit::UseBus(&bus);
    bus.Plug(peer);
    const WDU_MATCH_TABLE match{kVendor, 0, 0, 0, 0, 0, 0};
    const WDU_EVENT_TABLE events{Attach, nullptr, nullptr, nullptr};
    WDU_Init(&driver, &match, 1, &events, WD_ACKNOWLEDGE);
    while (attached.load() == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~OpenKit() {
    WDU_Uninit(driver);
    kit::UseBus(nullptr);
  }
  kit::SimulatedBus bus;
  std::shared_ptr<CopyingPeer> peer = std::make_shared<CopyingPeer>();
  WDU_DRIVER_HANDLE driver = nullptr;
};

void Processed(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPiece);
}

void BM_KitBulk(benchmark::State& state) {
  const OpenKit kit;
  const DWORD read = state.range(0);
  std::vector<std::uint8_t> buffer(kPiece, 0x5A);
  DWORD moved = 0;
  for (auto _ : state) {
    WDU_TransferBulk(attached, read ? kIn : kOut, read, 0, buffer.data(), kPiece, &moved, 30000);
    benchmark::DoNotOptimize(moved);
  }
  Processed(state);
}

void BM_PeerDirect(benchmark::State& state) {
  CopyingPeer peer;
  const bool read = state.range(0) != 0;
  std::vector<std::uint8_t> buffer(kPiece, 0x5A);
  kit::DevicePeer& callee = peer;
  for (auto _ : state) {
    const kit::PeerAnswer answer = read ? callee.BulkIn(kIn, buffer.data(), kPiece)
                                        : callee.BulkOut(kOut, buffer.data(), kPiece);
    benchmark::DoNotOptimize(answer);
  }
  Processed(state);
}

BENCHMARK(BM_KitBulk)->Arg(0)->Arg(1);
BENCHMARK(BM_PeerDirect)->Arg(0)->Arg(1);

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // No goal: the share of a piece's time that is the peer's own.
  corvane::bench::RatioReporter reporter({
      {"(512-byte bulk OUT: kit call / peer alone)", "BM_KitBulk/0", "BM_PeerDirect/0", 0.0},
      {"(512-byte bulk IN: kit call / peer alone)", "BM_KitBulk/1", "BM_PeerDirect/1", 0.0},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
