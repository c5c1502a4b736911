// SPDX-License-Identifier: Apache-2.0
#include "platform/process/console_code_page.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>

namespace corvane {
namespace {

// Set only after a successful switch; the exchange in RestoreConsoleOutput takes it out, so
// repeated or concurrent calls restore once.
std::atomic<UINT> userCodePage{0};  // 0: nothing to restore

}  // namespace

void UseUtf8ConsoleOutput() {
  const UINT current = GetConsoleOutputCP();  // 0 without a console
  // A console already in UTF-8 needs no switch and nothing restored.
  if (current == 0 || current == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) return;
  userCodePage = current;
  std::atexit(RestoreConsoleOutput);
}

void RestoreConsoleOutput() {
  if (const UINT codePage = userCodePage.exchange(0)) SetConsoleOutputCP(codePage);
}

}  // namespace corvane
