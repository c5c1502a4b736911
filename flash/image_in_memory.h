// SPDX-License-Identifier: Apache-2.0
#pragma once
// The image file's bytes as a run holds them: one block from the C heap,
// released with the run.
#include <cstdint>
#include <memory>

#include "platform/memory/heap.h"

namespace corvane {

struct HeapRelease {
  void operator()(std::uint8_t* block) const { heap::Free(block); }
};
using HeapBuffer = std::unique_ptr<std::uint8_t, HeapRelease>;

// Null when no memory is left.
inline HeapBuffer AllocateBuffer(std::uint32_t length) {
  return HeapBuffer(static_cast<std::uint8_t*>(heap::Allocate(length)));
}

struct ImageInMemory {
  HeapBuffer bytes;
  std::uint32_t length = 0;
};

}  // namespace corvane
