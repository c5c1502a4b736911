#pragma once
// The version data the tool carries.

namespace corvane {

inline constexpr const char* kFileVersion = "1.12";
inline constexpr const char* kCompanyName = "Velmo AG";
inline constexpr const char* kInternalName = "Corvane";
inline constexpr const char* kProductDescription = "Firmware updater for Velmo infrared cameras";
// The desktop entry installed with the tool (resources/corvane.desktop).
inline constexpr const char* kDesktopFileName = "corvane";

}  // namespace corvane
