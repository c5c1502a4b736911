// SPDX-License-Identifier: Apache-2.0
#pragma once
// Each platform's way to obtain a block of at least kHugeBlock bytes that
// std::free and std::realloc accept.
#include <cstddef>

namespace corvane::heap {

void* AllocateLarge(std::size_t size);

}  // namespace corvane::heap
