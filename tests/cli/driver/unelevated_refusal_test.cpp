// SPDX-License-Identifier: Apache-2.0
// `driver install` and `driver remove` where the console is not elevated:
// refused with exit 77 before anything changes. Wine runs every program
// elevated, so the test answers the elevation check itself; the real
// commands, run as corvane-cli.exe, set the machine up and clean it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/driver/driver_platform.h"
#include "cli/driver/driver_store_win32.h"
#include "cli/driver/signing_certificate_win32.h"
#include "cli/words/failure.h"
#include "cli_run.h"

namespace corvane::cli {
namespace {

bool NotElevated() {
  return false;
}

int OurCertificatesIn(const wchar_t* storeName) {
  HCERTSTORE store =
      CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, storeName);
  if (store == nullptr) return -1;
  int count = 0;
  const CERT_CONTEXT* found = nullptr;
  while ((found = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_SUBJECT_STR_W,
                                             kSigningSubject, found)) != nullptr) {
    ++count;
  }
  CertCloseStore(store, 0);
  return count;
}

// What the driver commands change on the machine.
struct MachineState {
  std::vector<std::wstring> infs;
  int roots = 0;
  int publishers = 0;
  bool packageFolder = false;
  bool operator==(const MachineState&) const = default;
};

MachineState Now() {
  const wchar_t* data = _wgetenv(L"ProgramData");
  return {OurInfsInInfFolder(), OurCertificatesIn(L"ROOT"), OurCertificatesIn(L"TrustedPublisher"),
          data != nullptr && std::filesystem::exists(std::filesystem::path(data) / L"Corvane")};
}

void ExpectRefused(int (*command)(ElevationCheck), const std::string& name) {
  try {
    command(NotElevated);
    ADD_FAILURE() << "driver " << name << " ran unelevated";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), kExitNoPermission);
    EXPECT_STREQ(failure.what(),
                 ("driver " + name + " changes the machine's drivers and needs an elevated console")
                     .c_str());
    EXPECT_EQ(failure.hint(), "run corvane-cli driver " + name + " as administrator");
  }
}

TEST(UnelevatedRefusalTest, InstallChangesNothing) {
  ASSERT_EQ(test::RunCli({"driver", "remove"}).exitCode, 0);  // what an earlier run may have left
  const MachineState before = Now();
  ASSERT_EQ(before, MachineState{});
  ExpectRefused(InstallCameraDriver, "install");
  EXPECT_EQ(Now(), before);
}

TEST(UnelevatedRefusalTest, RemoveLeavesTheDriverInstalled) {
  const test::CliRun install = test::RunCli({"driver", "install"});
  ASSERT_EQ(install.exitCode, 0) << install.err;
  const MachineState installed = Now();
  ASSERT_FALSE(installed.infs.empty());
  ExpectRefused(RemoveCameraDriver, "remove");
  EXPECT_EQ(Now(), installed);
  EXPECT_EQ(test::RunCli({"driver", "remove"}).exitCode, 0);
}

}  // namespace
}  // namespace corvane::cli
