// SPDX-License-Identifier: Apache-2.0
// The camera link's process-wide objects, in their order of creation. They are
// constructed before any unprioritised static object and destroyed after all
// of them; only the application object comes earlier.
#include "link/device_table.h"

namespace corvane {

__attribute__((init_priority(1001))) Mutex deviceTableLock;
__attribute__((init_priority(1002))) DeviceTable deviceTable;
__attribute__((init_priority(1003))) Mutex driverLock;

}  // namespace corvane
