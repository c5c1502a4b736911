// SPDX-License-Identifier: Apache-2.0
#pragma once
// The common open-file dialog for the image file: default extension "bin",
// the initial name "Flash", only an existing file, the filters "Binary Flash
// File (*.bin)" (active at first) and "All Files (*.*)".
#include <windows.h>

#include <string>

namespace corvane {

// Runs the dialog modally over OWNER. The chosen file's full path, or empty
// when the user cancelled, the dialog failed or the path did not fit into
// MAX_PATH characters.
std::wstring ChooseImageFile(HWND owner);

}  // namespace corvane
