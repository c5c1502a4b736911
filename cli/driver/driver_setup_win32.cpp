// SPDX-License-Identifier: Apache-2.0
#include "cli/driver/driver_setup_win32.h"

#include <windows.h>

#include <cstdio>
#include <fstream>

#include "cli/driver/driver_catalog_win32.h"
#include "cli/driver/driver_inf_text.h"
#include "cli/driver/driver_store_win32.h"
#include "cli/driver/present_devices_win32.h"
#include "cli/driver/signing_certificate_win32.h"
#include "cli/words/failure.h"
#include "platform/wide_text.h"

namespace corvane::cli {
namespace {

// Builds the signed driver package in a fixed folder, hands it to Windows, and takes all of it
// away again. Install runs strictly in order: write the INF, sign a catalog over it with a key
// that exists only during that step, trust the certificate, then copy and install. Removal starts
// from what is found in the INF folder and the certificate stores, so it needs no record of an
// earlier install. Failures surface as thrown Failure, and both commands otherwise end in kExitOk.
constexpr const wchar_t* kInfName = L"corvane.inf";
constexpr const wchar_t* kCatalogName = L"corvane.cat";

// Where the package stays for Windows to find again: ProgramData\Corvane\driver.
std::filesystem::path PackageFolder() {
  wchar_t data[MAX_PATH] = {};
  if (!GetEnvironmentVariableW(L"ProgramData", data, MAX_PATH)) {
    throw Failure(kExitUnavailable, "ProgramData is not set: no folder for the driver package");
  }
  return std::filesystem::path(data) / L"Corvane" / L"driver";
}

// Replaces any earlier file of that name. The stream is closed before it is tested, so a failed
// open, a short write and a failed final flush all end in the one throw.
void WriteFile(const std::filesystem::path& path, const void* bytes, std::size_t size) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  file.close();
  if (!file) throw Failure(kExitCantCreate, "cannot write " + Utf8FromWide(path.wstring()));
}

const char* InstallWords(DeviceInstall outcome) {
  switch (outcome) {
    case DeviceInstall::kDone:
      return "WinUSB is bound to the camera interface";
    case DeviceInstall::kDoneRestartNeeded:
      return "WinUSB is bound to the camera interface once Windows restarts";
    case DeviceInstall::kNoDevice:
      return "no camera is attached: Windows binds WinUSB when one is plugged in";
  }
  return "";
}

// DiInstallDriverW succeeds as well when no device is there to bind.
bool CameraInterfaceAttached() {
  // Any state but kNotCamera counts, so a camera with no driver or a foreign one is still
  // attached. A camera's other interfaces alone do not count.
  for (const CameraInterface& found : FindCameraInterfaces(ListPresentDevices())) {
    if (found.state != InterfaceState::kNotCamera) return true;
  }
  return false;
}

}  // namespace

void WriteSignedPackage(const std::filesystem::path& folder) {
  std::error_code error;
  // The error code is not examined here: if the folder could not be made, the first WriteFile into
  // it throws.
  std::filesystem::create_directories(folder, error);
  const std::string_view inf = DriverInfText();
  WriteFile(folder / kInfName, inf.data(), inf.size());
  // The key lives only for this block: nothing can sign with it afterwards.
  OneUseSigningKey key;
  const Certificate certificate = CreateSigningCertificate(key);
  const std::vector<BYTE> catalog =
      MakeSignedCatalog(kInfName, std::string(inf), *certificate, key);
  WriteFile(folder / kCatalogName, catalog.data(), catalog.size());
  // Trust comes last, so a failed write or signing leaves no newly trusted certificate behind. It
  // must still precede the install, which relies on this signature.
  TrustOnThisMachine(*certificate);
}

int SetUpCameraDriver() {
  const std::filesystem::path folder = PackageFolder();
  WriteSignedPackage(folder);
  const std::wstring copied = CopyIntoInfFolder(folder / kInfName);
  std::printf("driver package %s added as %s\n", Utf8FromWide(folder.wstring()).c_str(),
              Utf8FromWide(copied).c_str());
  const DeviceInstall outcome = InstallOnAttachedDevices(folder / kInfName);
  // Attachment is looked up afresh and overrides the outcome: with kDone but no camera interface
  // present, the line printed is the one for kNoDevice.
  std::printf("%s\n", InstallWords(CameraInterfaceAttached() ? outcome : DeviceInstall::kNoDevice));
  return kExitOk;
}

int TakeDownCameraDriver() {
  const std::vector<std::wstring> ours = OurInfsInInfFolder();
  // A failed uninstall throws out of the loop, before the package folder and the certificates are
  // touched; a later run lists the remaining INFs again.
  for (const std::wstring& inf : ours) {
    UninstallFromInfFolder(inf);
    std::printf("removed %s\n", Utf8FromWide(inf).c_str());
  }
  std::error_code ignored;
  std::filesystem::remove_all(PackageFolder(), ignored);
  std::filesystem::remove(PackageFolder().parent_path(), ignored);  // only when empty
  const int certificates = DistrustOnThisMachine();
  if (certificates > 0) {
    std::printf("removed the signing certificate from Trusted Root and Trusted Publishers\n");
  }
  // Printed only when neither an INF nor a certificate was found, so running the removal twice is
  // no error.
  if (ours.empty() && certificates == 0) std::printf("the camera driver was not installed\n");
  return kExitOk;
}

}  // namespace corvane::cli
