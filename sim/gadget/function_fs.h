// SPDX-License-Identifier: Apache-2.0
#pragma once
// A mounted FunctionFS instance: endpoint 0, where the descriptors are
// written and the host's events and control requests arrive, and one file
// per endpoint, found by the endpoint's address. The destructor closes the
// files and unmounts. Throws std::runtime_error naming what failed.
#include <cstdint>
#include <map>
#include <string>

#include "kit/bus.h"

namespace corvane::gadget {

class FunctionFs {
 public:
  // Mounts instance `name` at `directory` and announces the interfaces of
  // `info`; the endpoint files exist from then on.
  FunctionFs(const std::string& name, std::string directory, const kit::DeviceInfo& info);
  ~FunctionFs();
  FunctionFs(const FunctionFs&) = delete;
  FunctionFs& operator=(const FunctionFs&) = delete;

  int ep0() const { return ep0_; }
  int Endpoint(std::uint8_t address) const;  // -1 when the device has no such endpoint

 private:
  void Announce(const kit::DeviceInfo& info);
  void Release();

  const std::string directory_;
  int ep0_ = -1;
  std::map<std::uint8_t, int> endpoints_;
};

}  // namespace corvane::gadget
