// SPDX-License-Identifier: Apache-2.0
#include "cli/driver/elevation_win32.h"

#include <windows.h>

namespace corvane::cli {
namespace {

// With UAC, an administrator's unelevated token carries Administrators only
// as a deny-only group, which CheckTokenMembership does not count.
bool InAdministrators() {
  SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS,
                                0, 0, 0, 0, 0, 0, &administrators)) {
    return false;
  }
  BOOL member = FALSE;
  if (!CheckTokenMembership(nullptr, administrators, &member)) member = FALSE;
  FreeSid(administrators);
  return member;
}

bool TokenElevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool known =
      GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size);
  CloseHandle(token);
  return known && elevation.TokenIsElevated;
}

}  // namespace

bool RunsElevated() {
  return InAdministrators() && TokenElevated();
}

}  // namespace corvane::cli
