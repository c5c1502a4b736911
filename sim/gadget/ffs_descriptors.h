// SPDX-License-Identifier: Apache-2.0
#pragma once
// The FunctionFS descriptor and string blobs for a device's interfaces: every
// interface of its active configuration, with its endpoints, for full and
// high speed. FunctionFS numbers the endpoint files ep1, ep2, ... in the
// order of the endpoints here, which EndpointOrder gives.
#include <cstdint>
#include <vector>

#include "kit/bus.h"

namespace corvane::gadget {

std::vector<std::uint8_t> FunctionFsDescriptors(const kit::DeviceInfo& info);
std::vector<std::uint8_t> FunctionFsStrings();
// The endpoint addresses in file order: element i is the address of ep(i+1).
std::vector<std::uint8_t> EndpointOrder(const kit::DeviceInfo& info);

}  // namespace corvane::gadget
