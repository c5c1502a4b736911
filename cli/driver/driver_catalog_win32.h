// SPDX-License-Identifier: Apache-2.0
#pragma once
// The driver package's catalog: the INF's hash as its one member, signed
// with the one-use key under its certificate. Windows installs a package
// only when its catalog is signed by a publisher it trusts. Windows builds
// only.
#include <string>
#include <vector>

#include "cli/driver/signing_certificate_win32.h"

namespace corvane::cli {

// The SHA-1 hash of a flat file, as a catalog member's tag names it.
std::vector<BYTE> FileHash(const std::string& contents);
// The signed catalog (a PKCS #7 message holding a certificate trust list)
// for the INF `infName` with `inf`; throws Failure.
std::vector<BYTE> MakeSignedCatalog(const std::wstring& infName, const std::string& inf,
                                    const CERT_CONTEXT& certificate, const OneUseSigningKey& key);

}  // namespace corvane::cli
