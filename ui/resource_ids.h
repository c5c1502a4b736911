// SPDX-License-Identifier: Apache-2.0
#pragma once
// Numbers of the window's resources and controls.

namespace corvane {

inline constexpr int IDD_UPDATER_DIALOG = 102;
inline constexpr int IDI_UPDATER = 128;

inline constexpr int IDC_STATIC = -1;
inline constexpr int IDC_DEVICE_LIST = 1000;
inline constexpr int IDC_FILE_PATH = 1001;
inline constexpr int IDC_BROWSE = 1002;
inline constexpr int IDC_FLASH = 1003;
inline constexpr int IDC_PROGRESS = 1004;
inline constexpr int IDC_STATUS = 1005;

}  // namespace corvane
