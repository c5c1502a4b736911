// SPDX-License-Identifier: Apache-2.0
#pragma once
// Drives the dialog from inside its own message loops. A thread timer takes
// the next step whenever that step's condition holds; a step's action may
// open a nested modal loop (a message box, the file dialog, a flash run's
// boxes), and the turns of that loop take the steps after it. Nothing waits
// a fixed time: each step waits for the state it needs.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace corvane::testing {

class ModalScript {
 public:
  using Condition = std::function<bool()>;
  using Action = std::function<void()>;

  ModalScript();
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // Adds a step: once `ready` holds, `act` runs (once).
  ModalScript& Then(std::string name, Condition ready, Action act);
  // A step that needs nothing but its turn.
  ModalScript& Then(std::string name, Action act);

  // True once every step has run.
  bool done() const { return next_ == steps_.size(); }

 private:
  struct Step {
    std::string name;
    Condition ready;
    Action act;
  };
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  void TakeNextStep();
  void GiveUp();

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  UINT_PTR timer_ = 0;
  std::uint64_t deadline_ = 0;
  bool gaveUp_ = false;
};

}  // namespace corvane::testing
