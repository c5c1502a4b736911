// SPDX-License-Identifier: Apache-2.0
#include "cli/driver/driver_catalog_win32.h"

// clang-format off
#include <windows.h>
#include <objbase.h>
#include <wincrypt.h>
#include <wintrust.h>
#include <mscat.h>
// clang-format on

#include <cstdio>
#include <iterator>

#include "cli/words/failure.h"
#include "platform/system_error_text.h"

namespace corvane::cli {
namespace {

// Catalog entries name the subject interface package that hashed the file:
// this one is Windows' own for flat files such as an INF.
constexpr const wchar_t* kFlatFileSubjectGuid = L"{DE351A42-8E59-11D0-8C47-00C04FC295EE}";
// What a certificate trust list holds when it is a catalog, and its entries.
constexpr const char* kCatalogList = "1.3.6.1.4.1.311.12.1.1";
constexpr const char* kCatalogListMember = "1.3.6.1.4.1.311.12.1.2";
constexpr DWORD kMemberInfoVersion = 512;
constexpr DWORD kNameValueFlags = 0x10010001;  // text, readable, authenticated
constexpr const wchar_t* kWindowsVersions = L"2:6.1,2:6.2,2:6.3,2:10.0";
constexpr BYTE kAsnNull[] = {0x05, 0x00};

[[noreturn]] void FailCatalog(const std::string& what) {
  throw Failure(kExitSoftware,
                "cannot make the driver catalog: " + what + ": " + SystemErrorText(GetLastError()));
}

std::vector<BYTE> Encode(LPCSTR structType, const void* value) {
  DWORD size = 0;
  if (!CryptEncodeObject(X509_ASN_ENCODING, structType, value, nullptr, &size))
    FailCatalog("encoding");
  std::vector<BYTE> bytes(size);
  if (!CryptEncodeObject(X509_ASN_ENCODING, structType, value, bytes.data(), &size)) {
    FailCatalog("encoding");
  }
  bytes.resize(size);
  return bytes;
}

CRYPT_DATA_BLOB Blob(std::vector<BYTE>& bytes) {
  return {static_cast<DWORD>(bytes.size()), bytes.data()};
}

// A wide string with its terminating NUL, as catalogs store names and tags.
std::vector<BYTE> WideBytes(const std::wstring& text) {
  const auto* start = reinterpret_cast<const BYTE*>(text.c_str());
  return {start, start + (text.size() + 1) * sizeof(wchar_t)};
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

std::vector<BYTE> NameValue(const wchar_t* name, const std::wstring& value) {
  std::vector<BYTE> text = WideBytes(value);
  CAT_NAMEVALUE attribute{const_cast<LPWSTR>(name), kNameValueFlags, Blob(text)};
  return Encode(CAT_NAMEVALUE_STRUCT, &attribute);
}

std::vector<BYTE> MemberInfo() {
  CAT_MEMBERINFO info{const_cast<LPWSTR>(kFlatFileSubjectGuid), kMemberInfoVersion};
  return Encode(CAT_MEMBERINFO_STRUCT, &info);
}

// One DER element: tag, length, contents.
std::vector<BYTE> Der(BYTE tag, const std::vector<BYTE>& contents) {
  std::vector<BYTE> element{tag};
  const std::size_t size = contents.size();
  if (size >= 0x100) {
    element.insert(element.end(), {0x82, static_cast<BYTE>(size >> 8), static_cast<BYTE>(size)});
  } else if (size >= 0x80) {
    element.insert(element.end(), {0x81, static_cast<BYTE>(size)});
  } else {
    element.push_back(static_cast<BYTE>(size));
  }
  element.insert(element.end(), contents.begin(), contents.end());
  return element;
}

std::vector<BYTE> Joined(std::vector<BYTE> first, const std::vector<BYTE>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The hash in the form Authenticode signs (SpcIndirectDataContent): a flat
// file's data is the obsolete file link that Windows' own catalogs carry.
// Written here, not by CryptEncodeObject: Wine's encoder for it gets both
// the data's type and the digest wrong.
std::vector<BYTE> IndirectData(const std::vector<BYTE>& hash) {
  wchar_t obsolete[] = L"<<<Obsolete>>>";
  SPC_LINK link{};
  link.dwLinkChoice = SPC_FILE_LINK_CHOICE;
  link.pwszFile = obsolete;
  const std::vector<BYTE> cabData = {0x06, 0x0A, 0x2B, 0x06, 0x01, 0x04,
                                     0x01, 0x82, 0x37, 0x02, 0x01, 0x19};  // 1.3.6.1.4.1.311.2.1.25
  const std::vector<BYTE> sha1 = {0x06, 0x05, 0x2B, 0x0E, 0x03, 0x02, 0x1A};  // 1.3.14.3.2.26
  const std::vector<BYTE> asnNull(std::begin(kAsnNull), std::end(kAsnNull));
  const std::vector<BYTE> data = Der(0x30, Joined(cabData, Encode(SPC_LINK_STRUCT, &link)));
  const std::vector<BYTE> digest =
      Der(0x30, Joined(Der(0x30, Joined(sha1, asnNull)), Der(0x04, hash)));
  return Der(0x30, Joined(data, digest));
}

struct Attribute {
  LPCSTR oid;
  std::vector<BYTE> value;
  CRYPT_ATTR_BLOB blob{};
  CRYPT_ATTRIBUTE attribute{};
};

void Link(Attribute& each) {
  each.blob = Blob(each.value);
  each.attribute = {const_cast<LPSTR>(each.oid), 1, &each.blob};
}

// What the signature covers: the catalog list, its one member, the
// Windows versions it is for.
struct CatalogContent {
  std::vector<BYTE> tag;
  Attribute member[3];
  CRYPT_ATTRIBUTE memberAttributes[3];
  CTL_ENTRY entry{};
  std::vector<BYTE> versions;
  CERT_EXTENSION extension{};
  GUID listId{};
  LPSTR usage = const_cast<LPSTR>(kCatalogList);
  CTL_INFO info{};
};

void FillMember(CatalogContent& content, const std::wstring& infName, const std::string& inf) {
  const std::vector<BYTE> hash = FileHash(inf);
  content.tag = WideBytes(HexTag(hash));
  content.member[0] = {CAT_NAMEVALUE_OBJID, NameValue(L"File", infName)};
  content.member[1] = {CAT_MEMBERINFO_OBJID, MemberInfo()};
  content.member[2] = {SPC_INDIRECT_DATA_OBJID, IndirectData(hash)};
  for (int i = 0; i < 3; ++i) {
    Link(content.member[i]);
    content.memberAttributes[i] = content.member[i].attribute;
  }
  content.entry = {Blob(content.tag), 3, content.memberAttributes};
}

void FillList(CatalogContent& content) {
  content.versions = NameValue(L"OSAttr", kWindowsVersions);
  content.extension = {const_cast<LPSTR>(CAT_NAMEVALUE_OBJID), FALSE, Blob(content.versions)};
  CoCreateGuid(&content.listId);
  CTL_INFO& info = content.info;
  info.dwVersion = CTL_V1;
  info.SubjectUsage = {1, &content.usage};
  info.ListIdentifier = {sizeof content.listId, reinterpret_cast<BYTE*>(&content.listId)};
  GetSystemTimeAsFileTime(&info.ThisUpdate);
  info.SubjectAlgorithm.pszObjId = const_cast<LPSTR>(kCatalogListMember);
  info.SubjectAlgorithm.Parameters = {sizeof kAsnNull, const_cast<BYTE*>(kAsnNull)};
  info.cCTLEntry = 1;
  info.rgCTLEntry = &content.entry;
  info.cExtension = 1;
  info.rgExtension = &content.extension;
}

std::vector<BYTE> Sign(CTL_INFO& info, const CERT_CONTEXT& certificate,
                       const OneUseSigningKey& key) {
  CMSG_SIGNER_ENCODE_INFO signer{};
  signer.cbSize = sizeof signer;
  signer.pCertInfo = certificate.pCertInfo;
  signer.hCryptProv = key.provider();
  signer.dwKeySpec = AT_SIGNATURE;
  signer.HashAlgorithm.pszObjId = const_cast<LPSTR>(szOID_NIST_sha256);
  CERT_BLOB certificateBlob{certificate.cbCertEncoded, certificate.pbCertEncoded};
  CMSG_SIGNED_ENCODE_INFO signing{};
  signing.cbSize = sizeof signing;
  signing.cSigners = 1;
  signing.rgSigners = &signer;
  signing.cCertEncoded = 1;
  signing.rgCertEncoded = &certificateBlob;
  const DWORD encoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;
  DWORD size = 0;
  if (!CryptMsgEncodeAndSignCTL(encoding, &info, &signing, 0, nullptr, &size))
    FailCatalog("signing");
  std::vector<BYTE> catalog(size);
  if (!CryptMsgEncodeAndSignCTL(encoding, &info, &signing, 0, catalog.data(), &size)) {
    FailCatalog("signing");
  }
  catalog.resize(size);
  return catalog;
}

}  // namespace

std::vector<BYTE> FileHash(const std::string& contents) {
  std::vector<BYTE> hash(20);
  DWORD size = static_cast<DWORD>(hash.size());
  if (!CryptHashCertificate(0, CALG_SHA1, 0, reinterpret_cast<const BYTE*>(contents.data()),
                            static_cast<DWORD>(contents.size()), hash.data(), &size)) {
    FailCatalog("hashing the INF");
  }
  return hash;
}

std::vector<BYTE> MakeSignedCatalog(const std::wstring& infName, const std::string& inf,
                                    const CERT_CONTEXT& certificate, const OneUseSigningKey& key) {
  CatalogContent content;
  FillMember(content, infName, inf);
  FillList(content);
  return Sign(content.info, certificate, key);
}

}  // namespace corvane::cli
