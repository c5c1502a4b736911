#pragma once
// USB identifiers of the camera. PLACEHOLDERS: 0x1209 is the vendor
// identifier set aside for open and test hardware, and 0x0001 / 0x0002 are
// its test products. Replace them with the camera maker's real identifiers
// (and update packaging/udev) before shipping to real cameras.
#include <cstdint>

namespace corvane::wire {

inline constexpr std::uint16_t kCameraVendorId = 0x1209;
inline constexpr std::uint16_t kCameraProductIds[] = {0x0001, 0x0002};
// The camera interface; the others are reported too and declined.
inline constexpr std::uint8_t kCameraInterfaceNumber = 3;

}  // namespace corvane::wire
