// SPDX-License-Identifier: Apache-2.0
#pragma once
// The certificate that signs the camera's driver catalog: made on the
// machine that installs the driver, for that purpose alone, and trusted
// there only (the machine's Trusted Root and Trusted Publishers stores).
// Windows builds only.
#include <memory>

#include "cli/driver/signing_key_win32.h"

namespace corvane::cli {

// How our certificates are found again in the stores.
inline constexpr const wchar_t* kSigningSubject = L"Corvane camera driver (this computer only)";

struct CertificateRelease {
  void operator()(const CERT_CONTEXT* certificate) const {
    CertFreeCertificateContext(certificate);
  }
};
using Certificate = std::unique_ptr<const CERT_CONTEXT, CertificateRelease>;

// A self-signed code-signing certificate for `key`; throws Failure.
Certificate CreateSigningCertificate(const OneUseSigningKey& key);
// Into both machine stores, without any link to its key; throws Failure.
void TrustOnThisMachine(const CERT_CONTEXT& certificate);
// Every one of our certificates out of both stores; how many were removed.
int DistrustOnThisMachine();

}  // namespace corvane::cli
