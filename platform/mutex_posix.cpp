// SPDX-License-Identifier: Apache-2.0
#include "platform/mutex.h"

#include <pthread.h>

#include <cerrno>
#include <cstdlib>

namespace corvane {

struct Mutex::Native {
  pthread_mutex_t mutex;
};

Mutex::Mutex() : native_(new Native) {
  pthread_mutexattr_t attributes;
  if (pthread_mutexattr_init(&attributes) != 0) std::abort();
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  // A lock the process cannot create leaves it unable to run at all.
  if (pthread_mutex_init(&native_->mutex, &attributes) != 0) std::abort();
  pthread_mutexattr_destroy(&attributes);
}

Mutex::~Mutex() {
  pthread_mutex_destroy(&native_->mutex);
  delete native_;
}

bool Mutex::Lock() {
  const int rc = pthread_mutex_lock(&native_->mutex);
  if (rc == 0) return true;
  if (rc == EOWNERDEAD) {
    // What the dead owner guarded may be half-changed; we refuse it for this
    // caller but repair the lock itself so later callers can take it.
    pthread_mutex_consistent(&native_->mutex);
    pthread_mutex_unlock(&native_->mutex);
  }
  return false;
}

void Mutex::Unlock() {
  pthread_mutex_unlock(&native_->mutex);
}

}  // namespace corvane
