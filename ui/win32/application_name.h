// SPDX-License-Identifier: Apache-2.0
#pragma once
// The application's name, which captions the message boxes that have no
// caption of their own: the executable's file name without its folder and
// its extension (C:\Apps\a.b.exe is a.b).
#include <string>

namespace corvane {

std::wstring ApplicationName();

}  // namespace corvane
