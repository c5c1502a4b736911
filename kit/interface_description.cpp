// SPDX-License-Identifier: Apache-2.0
#include "kit/interface_description.h"

#include <algorithm>

namespace corvane::kit {

// Builds one WDU_DEVICE tree for a single interface: alternate settings and endpoints are copied
// first, then the interface, configuration and device records are linked to them from the inside
// out. The links point into this object's own members, so they hold only as long as it lives.
InterfaceDescription::InterfaceDescription(const DeviceInfo& info, std::size_t interfaceIndex) {
  const InterfaceInfo& source = info.interfaces.at(interfaceIndex);
  altSettings_.reserve(source.altSettings.size());
  endpoints_.reserve(source.altSettings.size());
  for (const AltSettingInfo& alt : source.altSettings) {
    endpoints_.push_back(alt.endpoints);
    WDU_ALTERNATE_SETTING setting{alt.descriptor, endpoints_.back().data()};
    // Readers walk bNumEndpoints entries, so it must not claim more than exist.
    setting.Descriptor.bNumEndpoints =
        static_cast<std::uint8_t>(std::min<std::size_t>(alt.endpoints.size(), 255));
    if (alt.endpoints.empty()) setting.pEndpointDescriptors = nullptr;
    altSettings_.push_back(setting);
  }

  // Taken after the loop, once altSettings_ has stopped growing.
  interface_.pAlternateSettings = altSettings_.data();
  interface_.dwNumAltSettings = static_cast<DWORD>(altSettings_.size());
  // Throws std::out_of_range when the active index is past the copied settings.
  interface_.pActiveAltSetting = &altSettings_.at(source.activeAltSetting);

  configuration_.Descriptor = info.configuration;
  // One interface is listed, whatever bNumInterfaces in the copied descriptor says.
  configuration_.dwNumInterfaces = 1;
  configuration_.pInterfaces = &interface_;

  activeInterface_ = &interface_;
  device_.Descriptor = info.device;
  device_.pConfigs = &configuration_;
  device_.dwNumConfigs = 1;
  device_.pActiveInterface = &activeInterface_;
  device_.dwNumActiveInterfaces = 1;
}

}  // namespace corvane::kit
