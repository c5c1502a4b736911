// SPDX-License-Identifier: Apache-2.0
#pragma once
// One connection's request and its answer: an asset, the snapshot, the
// event stream, or a refusal. One request per connection.
#include "web/page_server.h"

namespace corvane::web {

void AnswerRequest(Socket& socket, StationFeed& feed, const ServeLimits& limits);

// The refusal of a connection beyond ServeLimits::connections.
void AnswerBusy(Socket& socket);

}  // namespace corvane::web
