// SPDX-License-Identifier: Apache-2.0
#include "platform/files/temporary_file.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/files/file_write_error.h"

namespace corvane {
namespace {

constexpr int kSignals[TemporaryFile::kSignalCount] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

// The one temporary file the signal handler removes; seal has only one.
std::atomic<const char*> pendingPath{nullptr};

extern "C" void RemoveAndDie(int signal) {
  if (const char* path = pendingPath.exchange(nullptr)) ::unlink(path);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

sigset_t HandledSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kSignals) sigaddset(&set, signal);
  return set;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& target)
    : target_(target), path_(DirectoryOf(target) + "/." + BaseNameOf(target) + ".XXXXXX") {
  // Blocked until the handlers know the name, so no signal can strand the file.
  const sigset_t handled = HandledSignals();
  sigset_t mask;
  ::pthread_sigmask(SIG_BLOCK, &handled, &mask);
  descriptor_ = ::mkstemp(path_.data());
  const int error = errno;
  if (descriptor_ >= 0) {
    pendingPath = path_.c_str();
    struct sigaction action = {};
    action.sa_handler = RemoveAndDie;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
      struct sigaction ignore = {};
      ignore.sa_handler = SIG_IGN;
      ::sigaction(kSignals[i], kSignals[i] == SIGXFSZ ? &ignore : &action, &previous_[i]);
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  if (descriptor_ < 0) {
    throw FileWriteError("cannot write " + target + ": " + std::strerror(error));
  }
}

TemporaryFile::~TemporaryFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (pendingPath.exchange(nullptr)) ::unlink(path_.c_str());
  Restore();
}

int TemporaryFile::CloseAndRename() {
  const int descriptor = descriptor_;
  descriptor_ = -1;
  if (::close(descriptor) != 0) return errno;
  if (::rename(path_.c_str(), target_.c_str()) != 0) return errno;
  pendingPath = nullptr;
  return 0;
}

void TemporaryFile::Restore() {
  for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
}

}  // namespace corvane
