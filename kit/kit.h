// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the programs and tests set up around the kit: the bus it drives, a
// trace of its calls, and a few questions the command line needs answered.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/bus.h"
#include "kit/wdu.h"

namespace corvane::kit {

// The bus that WDU_Init will drive. Not owned; it must outlive every
// connection opened on it. Null (the start state) makes WDU_Init fail.
void UseBus(Bus* bus);
Bus* CurrentBus();

// One kit call, as seen from above the kit.
struct TraceRecord {
  enum class Kind { GetDeviceInfo, PutDeviceInfo, Bulk, Control };
  Kind kind;
  WDU_DEVICE_HANDLE device = nullptr;
  std::uint8_t endpoint = 0;        // bulk: endpoint address; control: 0
  bool in = false;                  // direction of the data: camera to host
  std::vector<std::uint8_t> setup;  // control: the 8 setup bytes
  std::uint32_t requested = 0;      // bytes asked for
  std::vector<std::uint8_t> bytes;  // bytes moved (written, or read)
  DWORD status = KIT_SUCCESS;
};

class TraceSink {
 public:
  virtual ~TraceSink() = default;
  // Called on the thread that made the kit call, after it completed.
  virtual void Record(const TraceRecord& record) = 0;
};

// Null stops tracing. The sink must stay alive until tracing is stopped.
void SetTraceSink(TraceSink* sink);

// Waits up to `timeoutMs` of real time until the kit has delivered the
// arrival reports of every device that was attached when WDU_Init ran.
bool WaitForAttachedReports(WDU_DRIVER_HANDLE driver, std::uint32_t timeoutMs);

// Matching devices the bus could not open, for a helpful message.
std::vector<AccessProblem> AccessProblems();

// Where the handle's device sits (DeviceInfo::portPath); empty for a handle
// that is not live or a bus that cannot tell.
std::string PortPath(WDU_DEVICE_HANDLE device);

}  // namespace corvane::kit
