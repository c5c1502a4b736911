// SPDX-License-Identifier: Apache-2.0
#pragma once
// A link header that reaches up into the flash run.
#include "flash/run.h"
