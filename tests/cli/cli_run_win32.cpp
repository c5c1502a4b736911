// SPDX-License-Identifier: Apache-2.0
#include <windows.h>

#include <string>
#include <thread>

#include "cli_run.h"
#include "platform/wide_text.h"

namespace corvane::cli::test {
namespace {

constexpr DWORD kRunLimitMs = 60000;

// One argument as CommandLineToArgvW and the C runtime split it again:
// quoted when it holds blanks or quotes, backslashes doubled before a quote.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

std::wstring CommandLine(const std::string& program, const std::vector<std::string>& arguments) {
  std::wstring line = Quoted(WideFromUtf8(program));
  for (const std::string& argument : arguments) line += L" " + Quoted(WideFromUtf8(argument));
  return line;
}

// A pipe whose write end the child inherits; the read end stays ours.
bool ChildOutputPipe(HANDLE* ours, HANDLE* childs) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  if (!CreatePipe(ours, childs, &inherit, 0)) return false;
  SetHandleInformation(*ours, HANDLE_FLAG_INHERIT, 0);
  return true;
}

void ReadToEnd(HANDLE pipe, std::string* sink) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) sink->append(buffer, got);
  CloseHandle(pipe);
}

// The C runtime writes stdout and stderr in text mode: line ends come as
// CR LF, which the tests, written for one convention, see as LF.
std::string WithLfLineEnds(std::string text) {
  std::string::size_type at = 0;
  while ((at = text.find("\r\n", at)) != std::string::npos) text.erase(at, 1);
  return text;
}

}  // namespace

CliRun RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  CliRun run;
  HANDLE outOurs, outChilds, errOurs, errChilds;
  if (!ChildOutputPipe(&outOurs, &outChilds)) return run;
  if (!ChildOutputPipe(&errOurs, &errChilds)) return run;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE null = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                            OPEN_EXISTING, 0, nullptr);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = null;
  startup.hStdOutput = outChilds;
  startup.hStdError = errChilds;
  PROCESS_INFORMATION process{};
  std::wstring line = CommandLine(program, arguments);
  const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
  // Only the child holds the write ends now, so the reads end with it.
  CloseHandle(outChilds);
  CloseHandle(errChilds);
  CloseHandle(null);
  std::thread outReader(ReadToEnd, outOurs, &run.out);
  std::thread errReader(ReadToEnd, errOurs, &run.err);
  if (started) {
    if (WaitForSingleObject(process.hProcess, kRunLimitMs) == WAIT_OBJECT_0) {
      DWORD code = 0;
      if (GetExitCodeProcess(process.hProcess, &code)) run.exitCode = static_cast<int>(code);
    } else {
      TerminateProcess(process.hProcess, 1);  // its pipes close, the reads end
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  outReader.join();
  errReader.join();
  run.out = WithLfLineEnds(run.out);
  run.err = WithLfLineEnds(run.err);
  return run;
}

}  // namespace corvane::cli::test
