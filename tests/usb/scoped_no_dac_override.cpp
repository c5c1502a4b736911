// SPDX-License-Identifier: Apache-2.0
#include "tests/usb/scoped_no_dac_override.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace corvane::usbtest {
namespace {

// Drops two effective capabilities of the calling thread (pid 0) and restores the saved sets at
// scope end, so the object must be destroyed on the thread that made it.
__user_cap_header_struct Header() {
  return {_LINUX_CAPABILITY_VERSION_3, 0};
}

}  // namespace

ScopedNoDacOverride::ScopedNoDacOverride() {
  __user_cap_header_struct header = Header();
  syscall(SYS_capget, &header, saved_);
  __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
  // The permitted set keeps both bits, which lets the destructor raise them again.
  reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  syscall(SYS_capset, &header, reduced);
}

ScopedNoDacOverride::~ScopedNoDacOverride() {
  __user_cap_header_struct header = Header();
  syscall(SYS_capset, &header, saved_);
}

}  // namespace corvane::usbtest
