// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether this process may change the machine's drivers and certificate
// stores: it runs elevated, as a member of Administrators. Windows builds only.
namespace corvane::cli {

bool RunsElevated();

}  // namespace corvane::cli
