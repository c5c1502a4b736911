// SPDX-License-Identifier: Apache-2.0
#include "cli/driver/signing_key_win32.h"

#include "cli/words/failure.h"
#include "platform/system_error_text.h"

namespace corvane::cli {
namespace {

// RSA with SHA-256, which catalogs are signed with today.
constexpr const wchar_t* kProviderName = MS_ENH_RSA_AES_PROV_W;
constexpr DWORD kProviderType = PROV_RSA_AES;
constexpr DWORD kKeyBits = 2048;

// Process id and tick count keep the names of different runs apart. Should a name exist already,
// CRYPT_NEWKEYSET makes the constructor fail and not reuse the old key.
std::wstring FreshContainerName() {
  return L"Corvane driver signing " + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(GetTickCount64());
}

[[noreturn]] void FailKey(const char* what) {
  throw Failure(kExitSoftware, std::string("cannot make the signing key: ") + what + ": " +
                                   SystemErrorText(GetLastError()));
}

// With CRYPT_DELETEKEYSET the call deletes the container and yields no usable handle, so there is
// nothing to release.
void DeleteContainer(const std::wstring& container) {
  HCRYPTPROV gone = 0;
  CryptAcquireContextW(&gone, container.c_str(), kProviderName, kProviderType, CRYPT_DELETEKEYSET);
}

}  // namespace

OneUseSigningKey::OneUseSigningKey() : container_(FreshContainerName()) {
  if (!CryptAcquireContextW(&provider_, container_.c_str(), kProviderName, kProviderType,
                            CRYPT_NEWKEYSET)) {
    FailKey("no key container");
  }
  HCRYPTKEY key = 0;
  // The upper 16 bits of the flags carry the key length: 2048 << 16 is 0x08000000.
  if (!CryptGenKey(provider_, AT_SIGNATURE, kKeyBits << 16, &key)) {
    // A constructor that throws gets no destructor call, so the provider and container are cleaned
    // up here.
    CryptReleaseContext(provider_, 0);
    DeleteContainer(container_);
    FailKey("no key pair");
  }
  // Frees the handle only; the key pair stays in the container, where signing reaches it through
  // the provider.
  CryptDestroyKey(key);
}

OneUseSigningKey::~OneUseSigningKey() {
  CryptReleaseContext(provider_, 0);
  DeleteContainer(container_);
}

bool KeyContainerExists(const std::wstring& container) {
  HCRYPTPROV provider = 0;
  // Flags of 0 open an existing container and never create one.
  if (!CryptAcquireContextW(&provider, container.c_str(), kProviderName, kProviderType, 0)) {
    return false;
  }
  CryptReleaseContext(provider, 0);
  return true;
}

}  // namespace corvane::cli
