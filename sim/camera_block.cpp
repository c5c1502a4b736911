// SPDX-License-Identifier: Apache-2.0
#include "sim/camera_block.h"

#include <cassert>
#include <cstring>
#include <new>

#include "platform/memory/heap.h"
#include "platform/memory/heap_large.h"

namespace corvane::sim {

CameraBlock::CameraBlock(std::size_t capacity) : capacity_(capacity) {
  // malloc(0) may give null; one byte keeps "no memory" unambiguous.
  // Not through heap::Allocate: the camera's memory is no part of the
  // host's, whose allocations tests make fail.
  void* bytes = capacity >= heap::kHugeBlock ? heap::AllocateLarge(capacity)
                                             : std::malloc(capacity == 0 ? 1 : capacity);
  if (bytes == nullptr) throw std::bad_alloc();
  bytes_.reset(static_cast<std::uint8_t*>(bytes));
}

void CameraBlock::Append(const std::uint8_t* data, std::size_t size) {
  assert(size <= capacity_ - size_);
  std::memcpy(bytes_.get() + size_, data, size);
  size_ += size;
}

}  // namespace corvane::sim
