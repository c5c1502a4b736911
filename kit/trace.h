// SPDX-License-Identifier: Apache-2.0
#pragma once
// Hands a finished kit call to the trace sink, if one is set.
#include "kit/kit.h"

namespace corvane::kit {

// True while a sink is set; lets callers skip building a record.
bool Tracing();
void Trace(const TraceRecord& record);

}  // namespace corvane::kit
