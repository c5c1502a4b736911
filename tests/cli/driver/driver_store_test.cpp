// SPDX-License-Identifier: Apache-2.0
// The package as `driver install` writes it, into the INF folder of the test
// prefix and out again through SetupAPI, as Wine implements it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "cli/driver/driver_inf_text.h"
#include "cli/driver/driver_setup_win32.h"
#include "cli/driver/driver_store_win32.h"
#include "cli/driver/signing_certificate_win32.h"
#include "platform/wide_text.h"

namespace corvane::cli {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::filesystem::path InfFolder() {
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  return std::filesystem::path(windows) / L"INF";
}

bool Contains(const std::vector<std::wstring>& names, const std::wstring& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

class DriverStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temporary[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temporary);
    folder_ = std::filesystem::path(temporary) /
              (L"corvane-driver-test-" + std::to_wstring(GetCurrentProcessId()));
    WriteSignedPackage(folder_);
  }
  void TearDown() override {
    DistrustOnThisMachine();
    for (const std::wstring& inf : OurInfsInInfFolder()) UninstallFromInfFolder(inf);
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST_F(DriverStoreTest, WritesTheBuildsInfAndASignedCatalog) {
  EXPECT_EQ(ReadAll(folder_ / L"corvane.inf"), ReadAll(CORVANE_WINUSB_INF));
  const std::string catalog = ReadAll(folder_ / L"corvane.cat");
  const CTL_CONTEXT* list =
      CertCreateCTLContext(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING,
                           reinterpret_cast<const BYTE*>(catalog.data()), catalog.size());
  ASSERT_NE(list, nullptr) << "corvane.cat is not a signed catalog";
  EXPECT_EQ(list->pCtlInfo->cCTLEntry, 1u);
  CertFreeCTLContext(list);
}

TEST_F(DriverStoreTest, CopiedIntoTheInfFolderAndRemovedAgain) {
  const std::wstring copied = CopyIntoInfFolder(folder_ / L"corvane.inf");
  EXPECT_TRUE(std::filesystem::exists(InfFolder() / copied)) << Utf8FromWide(copied);
  EXPECT_TRUE(Contains(OurInfsInInfFolder(), copied));
  UninstallFromInfFolder(copied);
  EXPECT_FALSE(Contains(OurInfsInInfFolder(), copied));
  EXPECT_FALSE(std::filesystem::exists(InfFolder() / copied));
}

}  // namespace
}  // namespace corvane::cli
