// SPDX-License-Identifier: Apache-2.0
// Puts the native window on screen for the README's pictures of it under
// Wine (scripts/screenshot takes them from the X side): over the demo's
// virtual cameras with a sample image chosen, then with the success box of
// a flash open. At each state it writes "<folder>\<name>.ready" and goes on
// once the pictures' side has written "<folder>\<name>.taken"; the dialog's
// message loop keeps running, so the window stays painted meanwhile.
// Usage: corvane_window_shot_win32 <image file> <folder>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/simulated/simulated_bus.h"
#include "platform/wide_text.h"
#include "ui/demo/demo_cameras.h"
#include "ui/resource_ids.h"
#include "ui/win32/updater_dialog.h"
#include "wire/device_number_text.h"

namespace {

struct Step {
  std::function<bool()> ready;
  std::function<void()> act;
};

std::vector<Step> steps;
std::size_t next = 0;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (next == steps.size() || !steps[next].ready()) return;
  // Counted first: the action may open a nested loop that takes the next.
  steps[next++].act();
}

HWND OwnedBox(HWND owner) {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        auto* wanted = reinterpret_cast<HWND*>(result);
        if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == *wanted) {
          *wanted = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&(found = owner)));
  return found == owner ? nullptr : found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <image file> <folder>\n", argv[0]);
    return 64;
  }
  const std::string image = argv[1];
  const std::filesystem::path folder = argv[2];
  auto announce = [&](const char* name) {
    std::ofstream(folder / (std::string(name) + ".ready")).put('\n');
  };
  auto taken = [&](const char* name) {
    return std::filesystem::exists(folder / (std::string(name) + ".taken"));
  };

  static corvane::kit::SimulatedBus bus;
  corvane::demo::PlugDemoCameras(bus, 300);
  corvane::kit::UseBus(&bus);
  corvane::UpdaterDialog dialog;
  auto item = [&](int id) { return GetDlgItem(dialog.window(), id); };
  auto listed = [&] {
    return dialog.window() != nullptr && IsWindowVisible(dialog.window()) &&
           SendMessageW(item(corvane::IDC_DEVICE_LIST), CB_GETCOUNT, 0, 0) ==
               static_cast<LRESULT>(corvane::demo::kDemoCameras.size());
  };

  steps = {
      {listed,
       [&] {
         SetWindowTextW(item(corvane::IDC_FILE_PATH), corvane::WideFromUtf8(image).c_str());
         // The camera of the family-1 sample.
         const std::wstring camera = corvane::WideFromUtf8(
             corvane::DeviceNumberText(corvane::demo::kDemoCameras[1].deviceNumber));
         const LRESULT index =
             SendMessageW(item(corvane::IDC_DEVICE_LIST), CB_FINDSTRINGEXACT,
                          static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(camera.c_str()));
         SendMessageW(item(corvane::IDC_DEVICE_LIST), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
         announce("start");
       }},
      {[&] { return taken("start"); },
       [&] { SendMessageW(item(corvane::IDC_FLASH), BM_CLICK, 0, 0); }},
      {[&] { return OwnedBox(dialog.window()) != nullptr; }, [&] { announce("success"); }},
      {[&] { return taken("success"); },
       [&] {
         SendMessageW(GetDlgItem(OwnedBox(dialog.window()), IDOK), BM_CLICK, 0, 0);
         PostMessageW(dialog.window(), WM_CLOSE, 0, 0);
       }},
  };
  SetTimer(nullptr, 0, 20, &Tick);
  dialog.DoModal();
  return next == steps.size() ? 0 : 1;
}
