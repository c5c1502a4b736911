// SPDX-License-Identifier: Apache-2.0
#include "cli/driver/signing_certificate_win32.h"

#include <string>
#include <vector>

#include "cli/words/failure.h"
#include "platform/system_error_text.h"
#include "platform/wide_text.h"

namespace corvane::cli {
namespace {

// Trusted Root makes the certificate valid, Trusted Publishers lets
// Windows install what it signed without asking.
constexpr const wchar_t* kStores[] = {L"ROOT", L"TrustedPublisher"};
constexpr int kValidYears = 30;

// Reads the thread's last error itself, so call it directly after the failed call or restore the
// error first.
[[noreturn]] void FailCertificate(const std::string& what) {
  throw Failure(kExitSoftware, "cannot make the driver's signing certificate: " + what + ": " +
                                   SystemErrorText(GetLastError()));
}

// Encodes in two passes, first for the size and then for the bytes. The first size may be an upper
// bound, so the buffer is cut to what the second pass wrote.
std::vector<BYTE> Encode(LPCSTR structType, const void* value) {
  DWORD size = 0;
  if (!CryptEncodeObject(X509_ASN_ENCODING, structType, value, nullptr, &size)) {
    FailCertificate("encoding");
  }
  std::vector<BYTE> bytes(size);
  if (!CryptEncodeObject(X509_ASN_ENCODING, structType, value, bytes.data(), &size)) {
    FailCertificate("encoding");
  }
  bytes.resize(size);
  return bytes;
}

std::vector<BYTE> SubjectName() {
  // The quotes keep the whole subject together as one CN value. As in Encode, the first conversion
  // only measures.
  const std::wstring name = std::wstring(L"CN=\"") + kSigningSubject + L"\"";
  DWORD size = 0;
  CertStrToNameW(X509_ASN_ENCODING, name.c_str(), CERT_X500_NAME_STR, nullptr, nullptr, &size,
                 nullptr);
  std::vector<BYTE> bytes(size);
  if (!CertStrToNameW(X509_ASN_ENCODING, name.c_str(), CERT_X500_NAME_STR, nullptr, bytes.data(),
                      &size, nullptr)) {
    FailCertificate("subject name");
  }
  return bytes;
}

SYSTEMTIME YearsFromNow(int years) {
  SYSTEMTIME time;
  GetSystemTime(&time);
  time.wYear = static_cast<WORD>(time.wYear + years);
  // The day must exist in the target year, or the SYSTEMTIME is invalid: 29 February 2024 plus 30
  // years becomes 28 February 2054.
  if (time.wMonth == 2 && time.wDay == 29) time.wDay = 28;
  return time;
}

// The registry store itself, not the system store that collects it with
// others: under Wine, deletions made through the collection did not last.
HCERTSTORE OpenMachineStore(const wchar_t* name) {
  // The caller owns the returned handle and must close it. Any failure to open is reported as
  // missing permission, with the system's own text added.
  HCERTSTORE store =
      CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, name);
  if (!store) {
    throw Failure(kExitNoPermission, "cannot open the machine's certificate store " +
                                         Utf8FromWide(name) + ": " +
                                         SystemErrorText(GetLastError()));
  }
  return store;
}

int DeleteOurs(HCERTSTORE store) {
  int removed = 0;
  // Each search starts from the beginning, since the deletion has consumed the previous context.
  // It matches certificates whose subject contains kSigningSubject, so copies left by several
  // installs all go. Stopping at a failed deletion keeps the loop from finding the same one
  // forever.
  while (const CERT_CONTEXT* found = CertFindCertificateInStore(
             store, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_STR_W, kSigningSubject, nullptr)) {
    if (!CertDeleteCertificateFromStore(found)) break;  // frees `found` either way
    ++removed;
  }
  return removed;
}

}  // namespace

// The blobs and extension structures only point into the local buffers, so name, usageBytes and
// usage must stay alive and unresized until the certificate is made. The usage extension limits it
// to code signing. A null start time means valid from now.
Certificate CreateSigningCertificate(const OneUseSigningKey& key) {
  std::vector<BYTE> name = SubjectName();
  CERT_NAME_BLOB subject{static_cast<DWORD>(name.size()), name.data()};
  LPSTR codeSigning = const_cast<LPSTR>(szOID_PKIX_KP_CODE_SIGNING);
  CERT_ENHKEY_USAGE usage{1, &codeSigning};
  std::vector<BYTE> usageBytes = Encode(X509_ENHANCED_KEY_USAGE, &usage);
  CERT_EXTENSION extension{const_cast<LPSTR>(szOID_ENHANCED_KEY_USAGE),
                           FALSE,
                           {static_cast<DWORD>(usageBytes.size()), usageBytes.data()}};
  CERT_EXTENSIONS extensions{1, &extension};
  CRYPT_ALGORITHM_IDENTIFIER algorithm{const_cast<LPSTR>(szOID_RSA_SHA256RSA), {}};
  SYSTEMTIME end = YearsFromNow(kValidYears);
  const CERT_CONTEXT* made = CertCreateSelfSignCertificate(key.provider(), &subject, 0, nullptr,
                                                           &algorithm, nullptr, &end, &extensions);
  if (!made) FailCertificate("self-signing");
  // The returned pointer owns the context and frees it; the key stays with the caller.
  return Certificate(made);
}

void TrustOnThisMachine(const CERT_CONTEXT& certificate) {
  for (const wchar_t* name : kStores) {
    HCERTSTORE store = OpenMachineStore(name);
    // The encoded certificate alone: the store keeps no link to the key.
    const BOOL added = CertAddEncodedCertificateToStore(
        store, X509_ASN_ENCODING, certificate.pbCertEncoded, certificate.cbCertEncoded,
        CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    // Closing the store can change the last error, so it is saved first and put back for
    // FailCertificate to read.
    const DWORD error = GetLastError();
    CertCloseStore(store, 0);
    if (!added) {
      SetLastError(error);
      FailCertificate("adding it to the machine's stores");
    }
  }
}

int DistrustOnThisMachine() {
  int removed = 0;
  for (const wchar_t* name : kStores) {
    HCERTSTORE store = OpenMachineStore(name);
    // Counts per store: one certificate trusted in both adds 2, so the sum tells whether anything
    // was removed, not how many installs there were.
    removed += DeleteOurs(store);
    CertCloseStore(store, 0);
  }
  return removed;
}

}  // namespace corvane::cli
