// SPDX-License-Identifier: Apache-2.0
#pragma once
// This machine's name, as the network knows it: what names a station when
// it is given no name of its own.
#include <string>

namespace corvane {

// Empty when the system cannot tell.
std::string HostName();

}  // namespace corvane
