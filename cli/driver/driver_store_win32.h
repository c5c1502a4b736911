// SPDX-License-Identifier: Apache-2.0
#pragma once
// The driver package into and out of Windows: the INF folder (SetupAPI)
// and the devices attached now (DiInstallDriverW). Windows builds only.
#include <filesystem>
#include <string>
#include <vector>

namespace corvane::cli {

// Copies the package's INF into the system's INF folder (as oemN.inf) and
// gives the copy's name; throws Failure.
std::wstring CopyIntoInfFolder(const std::filesystem::path& inf);

enum class DeviceInstall {
  kDone,
  kDoneRestartNeeded,
  kNoDevice,  // no camera attached: Windows binds it when one is plugged in
};
// Installs the package on the attached devices it names; throws Failure.
DeviceInstall InstallOnAttachedDevices(const std::filesystem::path& inf);

// The files in the INF folder that are copies of our package.
std::vector<std::wstring> OurInfsInInfFolder();
// Uninstalls one of them (SetupUninstallOEMInfW); throws Failure.
void UninstallFromInfFolder(const std::wstring& oemInf);

}  // namespace corvane::cli
