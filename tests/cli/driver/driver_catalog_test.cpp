// SPDX-License-Identifier: Apache-2.0
// The signed catalog read back as Windows reads it: a catalog list whose one
// member is the INF's SHA-1 hash, signed by the certificate made for it.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <wincrypt.h>
#include <wintrust.h>
// clang-format on

#include <string>
#include <vector>

#include "cli/driver/driver_catalog_win32.h"
#include "cli/driver/driver_inf_text.h"

namespace corvane::cli {
namespace {

// Hashed here with a hash object of its own, not the catalog's code.
std::vector<BYTE> Sha1(std::string_view bytes) {
  HCRYPTPROV provider = 0;
  HCRYPTHASH hash = 0;
  std::vector<BYTE> digest(20);
  DWORD size = 20;
  EXPECT_TRUE(
      CryptAcquireContextW(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT));
  EXPECT_TRUE(CryptCreateHash(provider, CALG_SHA1, 0, 0, &hash));
  CryptHashData(hash, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                0);
  CryptGetHashParam(hash, HP_HASHVAL, digest.data(), &size, 0);
  CryptDestroyHash(hash);
  CryptReleaseContext(provider, 0);
  return digest;
}

std::wstring HexTag(const std::vector<BYTE>& hash) {
  std::wstring tag;
  for (const BYTE byte : hash) {
    wchar_t digits[3];
    std::swprintf(digits, 3, L"%02X", byte);
    tag += digits;
  }
  return tag;
}

const CRYPT_ATTRIBUTE* FindAttribute(const CTL_ENTRY& entry, const char* oid) {
  for (DWORD i = 0; i < entry.cAttribute; ++i) {
    if (std::string(entry.rgAttribute[i].pszObjId) == oid) return &entry.rgAttribute[i];
  }
  return nullptr;
}

template <typename Struct>
std::vector<BYTE> Decode(LPCSTR type, const CRYPT_ATTRIBUTE& attribute) {
  DWORD size = 0;
  const CRYPT_ATTR_BLOB& value = attribute.rgValue[0];
  CryptDecodeObject(X509_ASN_ENCODING, type, value.pbData, value.cbData, 0, nullptr, &size);
  std::vector<BYTE> decoded(size);
  EXPECT_TRUE(CryptDecodeObject(X509_ASN_ENCODING, type, value.pbData, value.cbData, 0,
                                decoded.data(), &size));
  return decoded;
}

bool SignedBy(const std::vector<BYTE>& catalog, const CERT_CONTEXT& certificate) {
  HCRYPTMSG message =
      CryptMsgOpenToDecode(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0, 0, 0, nullptr, nullptr);
  CryptMsgUpdate(message, catalog.data(), static_cast<DWORD>(catalog.size()), TRUE);
  const bool verified =
      CryptMsgControl(message, 0, CMSG_CTRL_VERIFY_SIGNATURE, certificate.pCertInfo);
  CryptMsgClose(message);
  return verified;
}

class DriverCatalogTest : public testing::Test {
 protected:
  OneUseSigningKey key_;
  Certificate certificate_ = CreateSigningCertificate(key_);
  std::string inf_{DriverInfText()};
  std::vector<BYTE> catalog_ = MakeSignedCatalog(L"corvane.inf", inf_, *certificate_, key_);
};

TEST_F(DriverCatalogTest, HoldsTheInfHashAndItsName) {
  const CTL_CONTEXT* list =
      CertCreateCTLContext(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, catalog_.data(),
                           static_cast<DWORD>(catalog_.size()));
  ASSERT_NE(list, nullptr) << GetLastError();
  const CTL_INFO& info = *list->pCtlInfo;
  ASSERT_EQ(info.SubjectUsage.cUsageIdentifier, 1u);
  EXPECT_STREQ(info.SubjectUsage.rgpszUsageIdentifier[0], "1.3.6.1.4.1.311.12.1.1");
  ASSERT_EQ(info.cCTLEntry, 1u);
  const CTL_ENTRY& member = info.rgCTLEntry[0];
  const std::vector<BYTE> hash = Sha1(inf_);
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(member.SubjectIdentifier.pbData)),
            HexTag(hash));

  const CRYPT_ATTRIBUTE* indirect = FindAttribute(member, SPC_INDIRECT_DATA_OBJID);
  ASSERT_NE(indirect, nullptr);
  const std::vector<BYTE> data =
      Decode<SPC_INDIRECT_DATA_CONTENT>(SPC_INDIRECT_DATA_CONTENT_STRUCT, *indirect);
  const auto& content = *reinterpret_cast<const SPC_INDIRECT_DATA_CONTENT*>(data.data());
  EXPECT_STREQ(content.DigestAlgorithm.pszObjId, szOID_OIWSEC_sha1);
  EXPECT_EQ(std::vector<BYTE>(content.Digest.pbData, content.Digest.pbData + content.Digest.cbData),
            hash);

  const CRYPT_ATTRIBUTE* name = FindAttribute(member, CAT_NAMEVALUE_OBJID);
  ASSERT_NE(name, nullptr);
  const std::vector<BYTE> nameData = Decode<CAT_NAMEVALUE>(CAT_NAMEVALUE_STRUCT, *name);
  const auto& file = *reinterpret_cast<const CAT_NAMEVALUE*>(nameData.data());
  EXPECT_STREQ(file.pwszTag, L"File");
  EXPECT_STREQ(reinterpret_cast<const wchar_t*>(file.Value.pbData), L"corvane.inf");
  CertFreeCTLContext(list);
}

TEST_F(DriverCatalogTest, SignatureHoldsOnlyForItsCertificate) {
  EXPECT_TRUE(SignedBy(catalog_, *certificate_));
  OneUseSigningKey otherKey;
  const Certificate other = CreateSigningCertificate(otherKey);
  EXPECT_FALSE(SignedBy(catalog_, *other));
  std::vector<BYTE> altered = catalog_;
  const std::string tag(reinterpret_cast<const char*>(HexTag(Sha1(inf_)).c_str()), 8);
  const auto at = std::search(altered.begin(), altered.end(), tag.begin(), tag.end());
  ASSERT_NE(at, altered.end());
  *at ^= 1;
  EXPECT_FALSE(SignedBy(altered, *certificate_));
}

}  // namespace
}  // namespace corvane::cli
