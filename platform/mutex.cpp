#include "platform/mutex.h"

#include <cerrno>
#include <cstdlib>

namespace corvane {

Mutex::Mutex() {
  pthread_mutexattr_t attributes;
  if (pthread_mutexattr_init(&attributes) != 0) std::abort();
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  // A lock the process cannot create leaves it unable to run at all.
  if (pthread_mutex_init(&mutex_, &attributes) != 0) std::abort();
  pthread_mutexattr_destroy(&attributes);
}

Mutex::~Mutex() {
  pthread_mutex_destroy(&mutex_);
}

bool Mutex::Lock() {
  const int rc = pthread_mutex_lock(&mutex_);
  if (rc == 0) return true;
  if (rc == EOWNERDEAD) {
    // What the dead owner guarded may be half-changed; we refuse it for this
    // caller but repair the lock itself so later callers can take it.
    pthread_mutex_consistent(&mutex_);
    pthread_mutex_unlock(&mutex_);
  }
  return false;
}

void Mutex::Unlock() {
  pthread_mutex_unlock(&mutex_);
}

}  // namespace corvane
