// SPDX-License-Identifier: Apache-2.0
#pragma once
// A bus between the kit and the real one that tells until when the kit is
// busy with transfers: the wait for the cameras attached at the start goes
// on while their identity requests make progress, however many there are
// and however slowly they answer.
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>

#include "kit/bus_layer.h"

namespace corvane::cli {

class TransferActivity : public kit::BusLayer {
 public:
  explicit TransferActivity(std::unique_ptr<kit::Bus> inner) : BusLayer(std::move(inner)) {}

  DWORD Bulk(kit::BusDeviceId device, std::uint8_t endpoint, std::uint8_t* data, std::uint32_t size,
             std::uint32_t* moved, std::uint32_t timeoutMs) override;
  DWORD Control(kit::BusDeviceId device, const kit::SetupPacket& setup, std::uint8_t* data,
                std::uint32_t* moved, std::uint32_t timeoutMs) override;

  // Clock time: when the last transfer ended, or, while transfers run, the
  // time-out of the one that ends first. A transfer still running past its
  // own time-out is no progress; its end, however late, is.
  std::uint64_t BusyUntilMs() const;

 private:
  // Notes a transfer under way from construction to destruction.
  class Running {
   public:
    Running(TransferActivity& activity, std::uint32_t timeoutMs);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    TransferActivity& activity_;
    std::multiset<std::uint64_t>::iterator deadline_;
  };

  mutable std::mutex mutex_;
  std::multiset<std::uint64_t> deadlines_;  // of the transfers under way
  std::uint64_t lastEndMs_ = 0;
};

}  // namespace corvane::cli
