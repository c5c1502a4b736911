#pragma once
// A link header that reaches up into the flash run.
#include "flash/run.h"
