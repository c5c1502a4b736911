// SPDX-License-Identifier: Apache-2.0
#pragma once
// `driver install` and `driver remove`, once elevation is checked.
// Windows builds only.
#include <filesystem>

namespace corvane::cli {

// Writes corvane.inf and its catalog, signed with a certificate made for it
// and trusted on this machine, into `folder`; throws Failure.
void WriteSignedPackage(const std::filesystem::path& folder);
// The whole install and removal, with their messages; throw Failure.
int SetUpCameraDriver();
int TakeDownCameraDriver();

}  // namespace corvane::cli
