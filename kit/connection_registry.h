// SPDX-License-Identifier: Apache-2.0
#pragma once
// The open connections behind WDU_DRIVER_HANDLE values. Like device handles,
// driver handles are keys that are looked up, never followed, and never
// reused.
#include <memory>

#include "kit/connection.h"
#include "kit/handle_table.h"
#include "kit/wdu.h"

namespace corvane::kit {

class ConnectionRegistry {
 public:
  // Never destroyed: a connection may still be open when the process ends.
  static ConnectionRegistry& Instance();

  WDU_DRIVER_HANDLE Add(std::shared_ptr<Connection> connection);
  // Null for a handle that is not open.
  std::shared_ptr<Connection> Find(WDU_DRIVER_HANDLE driver) const;
  // Takes the connection out, so that only one caller gets to close it.
  std::shared_ptr<Connection> Remove(WDU_DRIVER_HANDLE driver);

 private:
  HandleTable<WDU_DRIVER_HANDLE, std::shared_ptr<Connection>> connections_;
};

}  // namespace corvane::kit
