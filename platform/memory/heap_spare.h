// SPDX-License-Identifier: Apache-2.0
#pragma once
// The large blocks the heap handed out, and the one it keeps back after a
// Free for the next large request. A run's image-sized buffers come and go
// in turn (the download packet, then the read-back buffer): pages the
// process has touched once cost neither a page fault nor the kernel's
// zeroing the second time, and fresh pages are the dearest part of a run.
#include <cstddef>

namespace corvane::heap {

// A block of at least `size` (>= kHugeBlock) bytes: the spare when it is
// large enough, a new large block otherwise. Its bytes are unspecified.
void* TakeLarge(std::size_t size);
// Keeps `block` as the spare (freeing the one kept before) when it came from
// TakeLarge and is still tracked; false otherwise, and nothing happens.
bool KeepAsSpare(void* block);
// Stops tracking `block` (realloc is about to resize or move it).
void Untrack(void* block);

}  // namespace corvane::heap
