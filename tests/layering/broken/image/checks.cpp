// SPDX-License-Identifier: Apache-2.0
// A shipped source that uses test support.
#include "platform/testing/faults.h"
