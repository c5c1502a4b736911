// SPDX-License-Identifier: Apache-2.0
// The driver's signing certificate in the machine's stores of the test
// prefix: trusted in both, with no way left to sign with it, then removed.
#include <gtest/gtest.h>

#include "cli/driver/signing_certificate_win32.h"

namespace corvane::cli {
namespace {

struct StoreCopy {
  bool found = false;
  bool linkedToKey = false;
};

StoreCopy FindInMachineStore(const wchar_t* name, const CERT_CONTEXT& certificate) {
  HCERTSTORE store =
      CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, name);
  EXPECT_NE(store, nullptr);
  StoreCopy copy;
  if (!store) return copy;
  if (const CERT_CONTEXT* found = CertFindCertificateInStore(
          store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, &certificate, nullptr)) {
    copy.found = true;
    DWORD size = 0;
    copy.linkedToKey =
        CertGetCertificateContextProperty(found, CERT_KEY_PROV_INFO_PROP_ID, nullptr, &size);
    CertFreeCertificateContext(found);
  }
  CertCloseStore(store, 0);
  return copy;
}

TEST(SigningCertificateTest, TrustedInBothStoresWithoutItsKeyThenRemoved) {
  DistrustOnThisMachine();  // what an earlier failed run may have left
  std::wstring container;
  Certificate certificate;
  {
    OneUseSigningKey key;
    container = key.container();
    ASSERT_TRUE(KeyContainerExists(container));
    certificate = CreateSigningCertificate(key);
    TrustOnThisMachine(*certificate);
  }
  EXPECT_FALSE(KeyContainerExists(container)) << "the private key outlived the signing";
  for (const wchar_t* store : {L"ROOT", L"TrustedPublisher"}) {
    const StoreCopy copy = FindInMachineStore(store, *certificate);
    EXPECT_TRUE(copy.found) << "not in " << store;
    EXPECT_FALSE(copy.linkedToKey) << "linked to a key in " << store;
  }
  EXPECT_EQ(CertCompareCertificateName(X509_ASN_ENCODING, &certificate->pCertInfo->Subject,
                                       &certificate->pCertInfo->Issuer),
            TRUE)
      << "not self-signed";
  EXPECT_EQ(DistrustOnThisMachine(), 2);
  for (const wchar_t* store : {L"ROOT", L"TrustedPublisher"}) {
    EXPECT_FALSE(FindInMachineStore(store, *certificate).found) << "still in " << store;
  }
}

}  // namespace
}  // namespace corvane::cli
