// SPDX-License-Identifier: Apache-2.0
#pragma once
// Synchronous bulk and control transfers for a bus whose own thread handles
// libusb's events.
//
// Not libusb's synchronous calls: in libusb 1.0.26 they may still touch a
// finished transfer after the waiting caller freed it, when another thread
// handled the completion (libusb issue 1263, fixed in 1.0.27) - and on this
// bus another thread always does. These submit the transfer and wait on a
// condition of their own that the completion signals last.
#include <libusb.h>

#include <cstdint>

#include "kit/bus.h"

namespace corvane::kit {

// libusb_bulk_transfer's contract: 0 or a libusb_error; `moved` is written
// in either case.
int BulkTransfer(libusb_device_handle* handle, std::uint8_t endpoint, std::uint8_t* data,
                 int length, int* moved, unsigned int timeoutMs);

// libusb_control_transfer's contract: the bytes moved, or a libusb_error.
// `data` holds setup.wLength bytes for either direction.
int ControlTransfer(libusb_device_handle* handle, const SetupPacket& setup, std::uint8_t* data,
                    unsigned int timeoutMs);

}  // namespace corvane::kit
