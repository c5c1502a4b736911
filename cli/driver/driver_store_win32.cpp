// SPDX-License-Identifier: Apache-2.0
#include "cli/driver/driver_store_win32.h"

// clang-format off
#include <windows.h>
#include <setupapi.h>
// clang-format on

#include <fstream>
#include <iterator>

#include "cli/words/failure.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace corvane::cli {
namespace {

// The device interface class that our INF alone registers: it tells our
// package from any other oemN.inf.
constexpr const char* kOurInterfaceClass = "{311008AB-5FC2-4E5E-BD91-B2D61A8CD93C}";

// Access denied gets its own exit code, so that a caller can tell missing rights from other setup
// errors. The error is passed in because later calls could overwrite the thread's last error.
[[noreturn]] void FailSetup(const std::string& what, DWORD error) {
  const ExitCode code = error == ERROR_ACCESS_DENIED ? kExitNoPermission : kExitUnavailable;
  throw Failure(code, what + ": " + SystemErrorText(error));
}

std::filesystem::path InfFolder() {
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  return std::filesystem::path(windows) / L"INF";
}

// Searches the raw bytes, with case, so the INF must be stored in a single-byte or UTF-8 encoding
// and spell the class exactly as above. A file that cannot be opened reads as empty and is not
// ours.
bool IsOurs(const std::filesystem::path& inf) {
  std::ifstream file(inf, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return text.find(kOurInterfaceClass) != std::string::npos;
}

// mingw-w64's import library for newdev.dll lacks DiInstallDriverW, which
// every Windows since Vista has.
using DiInstallDriver = BOOL(WINAPI*)(HWND, PCWSTR, DWORD, PBOOL);
// The library is left loaded on purpose of the returned pointer, which would dangle after
// FreeLibrary.
DiInstallDriver DiInstallDriverFunction() {
  HMODULE library = LoadLibraryW(L"newdev.dll");
  FARPROC function = library ? GetProcAddress(library, "DiInstallDriverW") : nullptr;
  if (!function) FailSetup("newdev.dll has no DiInstallDriverW", GetLastError());
  return reinterpret_cast<DiInstallDriver>(reinterpret_cast<void*>(function));
}

}  // namespace

std::wstring CopyIntoInfFolder(const std::filesystem::path& inf) {
  wchar_t copied[MAX_PATH] = {};
  if (!SetupCopyOEMInfW(inf.c_str(), nullptr, SPOST_PATH, 0, copied, MAX_PATH, nullptr, nullptr)) {
    FailSetup("cannot copy " + Utf8FromWide(inf.wstring()) + " into the INF folder",
              GetLastError());
  }
  // Windows reports the full path of the copy. Only the name is kept, for example oem12.inf from
  // C:\Windows\INF\oem12.inf, which is the form UninstallFromInfFolder takes.
  return std::filesystem::path(copied).filename().wstring();
}

DeviceInstall InstallOnAttachedDevices(const std::filesystem::path& inf) {
  const auto install = DiInstallDriverFunction();
  BOOL restart = FALSE;
  if (install(nullptr, inf.c_str(), 0, &restart)) {
    return restart ? DeviceInstall::kDoneRestartNeeded : DeviceInstall::kDone;
  }
  const DWORD error = GetLastError();
  // Both codes mean that there was nothing to bind, which is an outcome for the caller to report
  // and not a failure. Other codes go to FailSetup, which does not return.
  if (error == ERROR_NO_SUCH_DEVINST || error == ERROR_NO_MORE_ITEMS) {
    return DeviceInstall::kNoDevice;
  }
  FailSetup("Windows did not install the driver package", error);
}

std::vector<std::wstring> OurInfsInInfFolder() {
  std::vector<std::wstring> ours;
  std::error_code error;
  // If the folder cannot be opened, the error code makes this an end iterator and the result is
  // empty.
  for (const auto& entry : std::filesystem::directory_iterator(InfFolder(), error)) {
    // Windows names the copies oemN.inf; Wine keeps the package's own name.
    if (entry.path().extension() == L".inf" && IsOurs(entry.path())) {
      ours.push_back(entry.path().filename().wstring());
    }
  }
  return ours;
}

void UninstallFromInfFolder(const std::wstring& oemInf) {
  // Takes a bare file name, not a path. The force flag removes the INF even while a device still
  // uses it.
  if (!SetupUninstallOEMInfW(oemInf.c_str(), SUOI_FORCEDELETE, nullptr)) {
    FailSetup("cannot remove " + Utf8FromWide(oemInf) + " from the INF folder", GetLastError());
  }
}

}  // namespace corvane::cli
