// SPDX-License-Identifier: Apache-2.0
#include "link/pipes.h"

namespace corvane {
namespace {

// Picks one IN and one OUT bulk endpoint address out of a device description, checking each
// pointer before it is followed.
constexpr std::uint8_t kBulkAttributes = 2;
constexpr std::uint8_t kEndpointDirectionIn = 0x80;

}  // namespace

bool FindBulkPipes(const WDU_DEVICE& description, BulkPipes* pipes) {
  if (description.pConfigs == nullptr || description.pConfigs->pInterfaces == nullptr) return false;
  const WDU_ALTERNATE_SETTING* setting = description.pConfigs->pInterfaces->pActiveAltSetting;
  if (setting == nullptr || setting->Descriptor.bNumEndpoints == 0 ||
      setting->pEndpointDescriptors == nullptr)
    return false;

  bool haveIn = false;
  bool haveOut = false;
  BulkPipes found{};
  for (unsigned i = 0; i < setting->Descriptor.bNumEndpoints; ++i) {
    const WDU_ENDPOINT_DESCRIPTOR& endpoint = setting->pEndpointDescriptors[i];
    // Compares the whole attribute byte, not just its type bits.
    if (endpoint.bmAttributes == kBulkAttributes) {
      // Bit 7 of the address gives the direction: 0x81 is IN, 0x02 is OUT. With 0x81, 0x82, 0x02
      // in that order, the result is 0x82 and 0x02.
      if (endpoint.bEndpointAddress >= kEndpointDirectionIn) {
        found.in = endpoint.bEndpointAddress;
        haveIn = true;
      } else {
        found.out = endpoint.bEndpointAddress;
        haveOut = true;
      }
    }
    // The output is written only here, so a false return leaves it unchanged.
    if (haveIn && haveOut) {
      *pipes = found;
      return true;
    }
  }
  return false;
}

}  // namespace corvane
