// SPDX-License-Identifier: Apache-2.0
#pragma once
// Qt's event queue hands a posted event from the posting thread to the
// window's thread under a lock of its own. Qt is not built with the thread
// sanitizer, which therefore cannot see that lock; these calls state the
// hand-over for it. They compile to nothing in other builds.

namespace corvane {

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
inline void HandOverToOtherThread(void* object) {
  __tsan_release(object);
}
inline void TakeOverFromOtherThread(void* object) {
  __tsan_acquire(object);
}
#else
inline void HandOverToOtherThread(void*) {}
inline void TakeOverFromOtherThread(void*) {}
#endif

}  // namespace corvane
