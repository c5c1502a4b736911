// SPDX-License-Identifier: Apache-2.0
// corvane-cli and the console it runs in: Ctrl-Break, closing the console,
// logoff and shutdown end a flash as SIGTERM does, and the console has its
// code page back however the program ends.
//
// Wine 8 sends only Ctrl-C through GenerateConsoleCtrlEvent, so the events
// are delivered as the system delivers each of them: kernelbase's
// CtrlRoutine, run on a thread in the receiving process, calls its handlers.
#include <gtest/gtest.h>
#include <windows.h>

#include <csignal>
#include <future>
#include <thread>

#include "cli/commands/flash_interruption.h"
#include "cli_run.h"
#include "platform/process/console_code_page.h"
#include "platform/process/interruption_handlers.h"
#include "scratch_dir.h"

namespace corvane::cli {
namespace {

constexpr UINT kUserCodePage = 850;
constexpr DWORD kEndingEvents[] = {CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT,
                                   CTRL_SHUTDOWN_EVENT};

// What the system runs in this process when the console sends `event`.
DWORD DeliverConsoleEvent(DWORD event) {
  using Routine = DWORD(WINAPI*)(void*);
  const auto routine = reinterpret_cast<Routine>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine")));
  return routine(reinterpret_cast<void*>(static_cast<ULONG_PTR>(event)));
}

class Console : public ::testing::Test {
 protected:
  // Wine gives a program a console whose code page may be set only when it
  // runs on a terminal (CMakeLists.txt starts these cases on one).
  void SetUp() override { ASSERT_TRUE(SetConsoleOutputCP(kUserCodePage)) << "no console"; }
};

TEST_F(Console, TheUsersCodePageComesBackWhenTheProgramEnds) {
  test::ScratchDir dir;
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
  } cases[] = {{{"--version"}, 0}, {{"check", dir.Path("absent.bin")}, 66}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    EXPECT_EQ(test::RunCli(c.arguments).exitCode, c.exitCode);
    EXPECT_EQ(GetConsoleOutputCP(), kUserCodePage);
  }
}

TEST_F(Console, EachEventBeforeTheDownloadEndsAtOnceAndGivesTheCodePageBack) {
  for (const DWORD event : kEndingEvents) {
    SCOPED_TRACE(event);
    EXPECT_EXIT(
        {
          UseUtf8ConsoleOutput();
          const FlashInterruption interruption;
          FlashInterruption::Entered(FlashStage::Contacting);
          DeliverConsoleEvent(event);
        },
        ::testing::ExitedWithCode(InterruptedExitCode(SIGTERM)),
        "interrupted before the download: nothing was written to the camera");
    EXPECT_EQ(GetConsoleOutputCP(), kUserCodePage);
  }
}

TEST_F(Console, CtrlBreakDuringTheDownloadAsksTheRunToStop) {
  const FlashInterruption interruption;
  FlashInterruption::Entered(FlashStage::Downloading);
  DeliverConsoleEvent(CTRL_BREAK_EVENT);
  EXPECT_EQ(FlashInterruption::StopAsked(), SIGTERM);
}

// The process ends once the handler returns: the run, asked to stop, must
// first write its ending. (The ending is written once per process, so one
// event only.)
TEST_F(Console, ClosingTheConsoleDuringTheDownloadWaitsForTheEnding) {
  const FlashInterruption interruption;
  FlashInterruption::Entered(FlashStage::Downloading);
  std::future<DWORD> delivered =
      std::async(std::launch::async, DeliverConsoleEvent, static_cast<DWORD>(CTRL_CLOSE_EVENT));
  while (FlashInterruption::StopAsked() == 0) std::this_thread::yield();
  EXPECT_EQ(FlashInterruption::StopAsked(), SIGTERM);
  EXPECT_EQ(delivered.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  EndingWritten();
  delivered.get();
}

}  // namespace
}  // namespace corvane::cli
