// SPDX-License-Identifier: Apache-2.0
#include "platform/memory/heap_spare.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "platform/memory/heap.h"
#include "platform/memory/heap_large.h"

namespace corvane::heap {
namespace {

struct LargeBlock {
  void* block = nullptr;
  std::size_t size = 0;  // as asked for: the block holds at least this many bytes
};

// A run holds at most a few image-sized blocks at once; more than this are
// plain heap blocks, freed as usual.
constexpr std::size_t kTracked = 8;

class LargeBlocks {
 public:
  // The spare when it holds `size` bytes, else a new block; tracked if room.
  void* Take(std::size_t size) {
    LargeBlock taken;
    {
      std::lock_guard lock(mutex_);
      if (spare_.block != nullptr && spare_.size >= size) taken = std::exchange(spare_, {});
    }
    if (taken.block == nullptr) taken = {AllocateLarge(size), size};
    if (taken.block == nullptr) return nullptr;
    std::lock_guard lock(mutex_);
    for (LargeBlock& slot : live_) {
      if (slot.block == nullptr) {
        slot = taken;
        break;
      }
    }
    return taken.block;
  }

  bool Keep(void* block) {
    void* previous = nullptr;
    {
      std::lock_guard lock(mutex_);
      LargeBlock* slot = Find(block);
      if (slot == nullptr) return false;
      previous = std::exchange(spare_, std::exchange(*slot, {})).block;
    }
    std::free(previous);
    return true;
  }

  void Untrack(void* block) {
    std::lock_guard lock(mutex_);
    if (LargeBlock* slot = Find(block)) *slot = {};
  }

  void ReleaseSpare() {
    void* spare = nullptr;
    {
      std::lock_guard lock(mutex_);
      spare = std::exchange(spare_, {}).block;
    }
    std::free(spare);
  }

 private:
  LargeBlock* Find(void* block) {
    for (LargeBlock& slot : live_)
      if (slot.block == block) return &slot;
    return nullptr;
  }

  std::mutex mutex_;
  std::array<LargeBlock, kTracked> live_{};
  LargeBlock spare_;
};

// Never destroyed: a block may be freed by a static destructor at exit.
LargeBlocks& Blocks() {
  static LargeBlocks* blocks = new LargeBlocks;
  return *blocks;
}

}  // namespace

void* TakeLarge(std::size_t size) {
  return Blocks().Take(size);
}

bool KeepAsSpare(void* block) {
  return block != nullptr && Blocks().Keep(block);
}

void Untrack(void* block) {
  if (block != nullptr) Blocks().Untrack(block);
}

void ReleaseSpare() {
  Blocks().ReleaseSpare();
}

}  // namespace corvane::heap
