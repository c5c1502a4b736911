// SPDX-License-Identifier: Apache-2.0
#include "modal_script.h"

#include <gtest/gtest.h>

#include "window_lookup.h"

namespace corvane::testing {

namespace {

// A generous limit for a whole script in real time; reaching it fails the
// test and ends the windows, so that a fault cannot hang the run.
constexpr std::uint64_t kScriptLimitMs = 30'000;
constexpr UINT kTickMs = 5;

ModalScript* running = nullptr;

}  // namespace

ModalScript::ModalScript() {
  running = this;
  deadline_ = GetTickCount64() + kScriptLimitMs;
  timer_ = SetTimer(nullptr, 0, kTickMs, &ModalScript::Tick);
}

ModalScript::~ModalScript() {
  KillTimer(nullptr, timer_);
  running = nullptr;
}

ModalScript& ModalScript::Then(std::string name, Condition ready, Action act) {
  steps_.push_back({std::move(name), std::move(ready), std::move(act)});
  return *this;
}

ModalScript& ModalScript::Then(std::string name, Action act) {
  return Then(
      std::move(name), [] { return true; }, std::move(act));
}

void CALLBACK ModalScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (running != nullptr) running->TakeNextStep();
}

void ModalScript::TakeNextStep() {
  // Also once every step ran: the dialog must still end by the limit.
  if (!gaveUp_ && GetTickCount64() > deadline_) {
    GiveUp();
    return;
  }
  if (done()) return;
  Step& step = steps_[next_];
  if (!step.ready()) return;
  // Counted before it acts: the action may run nested loops whose ticks take
  // the steps after it.
  ++next_;
  step.act();
}

void ModalScript::GiveUp() {
  gaveUp_ = true;
  if (done()) {
    ADD_FAILURE() << "the dialog did not end after the last step";
  } else {
    ADD_FAILURE() << "the dialog never reached the state for step \"" << steps_[next_].name << '"';
  }
  next_ = steps_.size();
  // Innermost first: a message box or file dialog, then the main dialog.
  for (HWND window : VisibleDialogsOfThisThread()) EndDialog(window, IDCANCEL);
}

}  // namespace corvane::testing
