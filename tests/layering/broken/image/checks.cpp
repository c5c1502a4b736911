// A shipped source that uses test support.
#include "platform/testing/faults.h"
