// SPDX-License-Identifier: Apache-2.0
#pragma once
// A signature key made for one driver package: its key container is
// deleted with this object, so that once the catalog is signed nothing on
// the machine can sign with that certificate again. Windows builds only.
// clang-format off
#include <windows.h>
#include <wincrypt.h>
// clang-format on
#include <string>

namespace corvane::cli {

class OneUseSigningKey {
 public:
  OneUseSigningKey();  // throws Failure
  ~OneUseSigningKey();
  OneUseSigningKey(const OneUseSigningKey&) = delete;
  OneUseSigningKey& operator=(const OneUseSigningKey&) = delete;

  HCRYPTPROV provider() const { return provider_; }
  const std::wstring& container() const { return container_; }

 private:
  std::wstring container_;
  HCRYPTPROV provider_ = 0;
};

// Whether a key container of that name is still on the machine.
bool KeyContainerExists(const std::wstring& container);

}  // namespace corvane::cli
