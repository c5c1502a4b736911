// SPDX-License-Identifier: Apache-2.0
#pragma once
// A clock over the rig's virtual one that lets a test act in the middle of
// a flash run: once, at the first pause the calling thread takes while a
// condition holds.
#include <windows.h>

#include <functional>

#include "platform/clock.h"

namespace corvane::testing {

class PauseHook : public clock::Clock {
 public:
  PauseHook(std::function<bool()> when, std::function<void()> act)
      : inner_(clock::Current()),
        when_(std::move(when)),
        act_(std::move(act)),
        thread_(GetCurrentThreadId()),
        installed_(*this) {}

  std::uint64_t NowMs() override { return inner_.NowMs(); }
  void Sleep(std::uint32_t ms) override {
    if (!acted_ && GetCurrentThreadId() == thread_ && when_()) {
      acted_ = true;
      act_();
    }
    inner_.Sleep(ms);
  }
  bool acted() const { return acted_; }

 private:
  clock::Clock& inner_;
  std::function<bool()> when_;
  std::function<void()> act_;
  DWORD thread_;
  bool acted_ = false;
  clock::ScopedClock installed_;
};

}  // namespace corvane::testing
