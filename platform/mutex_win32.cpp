// SPDX-License-Identifier: Apache-2.0
#include "platform/mutex.h"

#include <windows.h>

#include <cstdlib>

namespace corvane {

// A kernel mutex is recursive for its owner and tells the next waiter when
// the owner ended while holding it (WAIT_ABANDONED).
struct Mutex::Native {
  HANDLE handle;
};

Mutex::Mutex() : native_(new Native{CreateMutexW(nullptr, FALSE, nullptr)}) {
  // A lock the process cannot create leaves it unable to run at all.
  if (native_->handle == nullptr) std::abort();
}

Mutex::~Mutex() {
  CloseHandle(native_->handle);
  delete native_;
}

bool Mutex::Lock() {
  const DWORD rc = WaitForSingleObject(native_->handle, INFINITE);
  if (rc == WAIT_OBJECT_0) return true;
  if (rc == WAIT_ABANDONED) {
    // What the dead owner guarded may be half-changed; we refuse it for this
    // caller and give the inherited ownership up, so later callers can take it.
    ReleaseMutex(native_->handle);
  }
  return false;
}

void Mutex::Unlock() {
  ReleaseMutex(native_->handle);
}

}  // namespace corvane
