// SPDX-License-Identifier: Apache-2.0
// The gadget program reaching up into the command line, as it once did for
// the camera settings.
#include "cli/options.h"
