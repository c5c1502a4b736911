// SPDX-License-Identifier: Apache-2.0
#include "kit/kit.h"

#include <atomic>

#include "kit/connection_registry.h"
#include "kit/handle_registry.h"

namespace corvane::kit {
namespace {

// Holds the process-wide bus pointer and answers questions through the connection registry, that
// bus or the handle registry. The pointer is atomic, so threads can set and read it without a
// lock.
std::atomic<Bus*> currentBus{nullptr};

}  // namespace

void UseBus(Bus* bus) {
  currentBus = bus;
}
Bus* CurrentBus() {
  return currentBus.load();
}

bool WaitForAttachedReports(WDU_DRIVER_HANDLE driver, std::uint32_t timeoutMs) {
  // The shared pointer keeps the connection alive during the wait; null gives false without
  // waiting.
  std::shared_ptr<Connection> connection = ConnectionRegistry::Instance().Find(driver);
  return connection && connection->WaitForAttachedReports(timeoutMs);
}

std::vector<AccessProblem> AccessProblems() {
  Bus* bus = CurrentBus();
  return bus ? bus->AccessProblems() : std::vector<AccessProblem>{};
}

std::string PortPath(WDU_DEVICE_HANDLE device) {
  HandleTarget target;
  if (HandleRegistry::Instance().Find(device, &target) != KIT_SUCCESS) return {};
  return target.info->portPath;
}

}  // namespace corvane::kit
