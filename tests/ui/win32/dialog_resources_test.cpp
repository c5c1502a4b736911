// SPDX-License-Identifier: Apache-2.0
// The compiled resources against the window's facts: the dialog template's
// controls, texts and units (ui/dialog_template.h), the numbers
// (ui/resource_ids.h), the version data (ui/version_info.h) and the icon's
// picture (ui/resources/updater.xpm).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dialog_resource.h"
#include "platform/wide_text.h"
#include "ui/dialog_template.h"
#include "ui/resource_ids.h"
#include "ui/version_info.h"

namespace corvane::testing {
namespace {

#include "ui/resources/updater.xpm"

// Checks the resources of the running test program itself against the constants the window is
// built from. The dialog tests each parse the template anew with ReadDialogResource and compare it
// with kUpdaterDialogTemplate, taking class and full style from KindOf. The version tests share a
// fixture that loads the version block into data_ before each test, and Value hands out pointers
// into it. The icon tests read the group header, then draw the loaded icon and the XPM into equal
// lists of 0xRRGGBB pixels and compare them one by one.
std::wstring Wide(const char* text) {
  return WideFromUtf8(text);
}

// The class and the whole style of each kind of control, as the window's
// table gives them (every control is also a visible child).
struct ControlKind {
  // Exactly one form is set for each kind: a number with an empty className, or a name without a
  // number. The tests compare both, so a class stored in the other form fails.
  std::optional<std::uint16_t> classNumber;  // the predefined classes
  const wchar_t* className;
  DWORD style;
};

// The styles are complete values, not minimum bits: the caller compares them for equality, so a
// bit added to the resource script has to be added here too.
ControlKind KindOf(ControlClass controlClass) {
  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  switch (controlClass) {
    case ControlClass::ComboBox:
      return {0x0085, L"", kChild | CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP};
    case ControlClass::Static:
      return {0x0082, L"", kChild | SS_LEFT | WS_GROUP};
    case ControlClass::Edit:
      return {0x0081, L"",
              kChild | ES_LEFT | ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP};
    case ControlClass::Button:
      return {0x0080, L"", kChild | BS_PUSHBUTTON | WS_TABSTOP};
    case ControlClass::Progress:
      return {std::nullopt, L"msctls_progress32", kChild | WS_BORDER};  // segmented: no PBS_SMOOTH
  }
  // Reached only for a value without a case above. Its className is null, which _wcsicmp does not
  // accept, so a new control class needs its own case.
  return {};
}

TEST(DialogResource, IsTheTemplateWithItsStyleCaptionAndFont) {
  const auto dialog = ReadDialogResource(IDD_UPDATER_DIALOG);
  ASSERT_TRUE(dialog.has_value()) << "an extended dialog template numbered IDD_UPDATER_DIALOG";
  const DialogTemplate& expected = kUpdaterDialogTemplate;
  // Equality also rules out extra bits, such as a minimize box or a sizing frame. DS_SETFONT is
  // what makes the template carry the font fields checked further down.
  EXPECT_EQ(dialog->style, static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU |
                                              DS_MODALFRAME | DS_SETFONT));
  EXPECT_EQ(dialog->exStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
  EXPECT_EQ(dialog->helpId, 0u);
  EXPECT_EQ(dialog->x, 0);
  EXPECT_EQ(dialog->y, 0);
  EXPECT_EQ(dialog->width, expected.width);
  EXPECT_EQ(dialog->height, expected.height);
  EXPECT_FALSE(dialog->menu.number.has_value() || !dialog->menu.name.empty()) << "no menu";
  EXPECT_FALSE(dialog->windowClass.number.has_value() || !dialog->windowClass.name.empty())
      << "no window class of its own";
  EXPECT_EQ(dialog->caption, Wide(expected.caption));
  EXPECT_EQ(dialog->fontFace, Wide(expected.fontFamily));
  EXPECT_EQ(dialog->fontPoints, expected.fontPoints);
  EXPECT_EQ(dialog->fontWeight, 0) << "the font's normal weight";
  EXPECT_EQ(dialog->fontItalic, 0);
  EXPECT_EQ(dialog->fontCharset, DEFAULT_CHARSET);
}

TEST(DialogResource, HasTheEightControlsInTheTemplatesOrder) {
  const auto dialog = ReadDialogResource(IDD_UPDATER_DIALOG);
  ASSERT_TRUE(dialog.has_value());
  // Fatal on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(dialog->items.size(), kUpdaterDialogTemplate.controls.size());
  for (std::size_t i = 0; i < dialog->items.size(); ++i) {
    const ControlTemplate& expected = kUpdaterDialogTemplate.controls[i];
    const DialogItemResource& item = dialog->items[i];
    const ControlKind kind = KindOf(expected.controlClass);
    SCOPED_TRACE("control " + std::to_string(i + 1) + ", id " + std::to_string(expected.id));
    EXPECT_EQ(item.id, expected.id);
    // For the progress bar both sides are empty optionals, which compare equal; a number on either
    // side alone fails.
    EXPECT_EQ(item.windowClass.number, kind.classNumber);
    // Window class names do not depend on case (windres writes them upper-case).
    EXPECT_EQ(_wcsicmp(item.windowClass.name.c_str(), kind.className), 0)
        << Utf8FromWide(item.windowClass.name);
    EXPECT_FALSE(item.text.number.has_value());
    EXPECT_EQ(item.text.name, Wide(expected.text));
    EXPECT_EQ(item.style, kind.style);
    // The style above comes from KindOf, the flag from the template's own table; this line keeps
    // the two sources in agreement.
    EXPECT_EQ((item.style & WS_TABSTOP) != 0, expected.tabStop);
    EXPECT_EQ(item.exStyle, 0u);
    EXPECT_EQ(item.helpId, 0u);
    EXPECT_EQ(item.x, expected.x);
    EXPECT_EQ(item.y, expected.y);
    EXPECT_EQ(item.width, expected.width);
    EXPECT_EQ(item.height, expected.height);
  }
}

TEST(DialogResource, HasNoOkOrCancelControl) {
  const auto dialog = ReadDialogResource(IDD_UPDATER_DIALOG);
  ASSERT_TRUE(dialog.has_value());
  for (const DialogItemResource& item : dialog->items) {
    EXPECT_NE(item.id, IDOK);
    EXPECT_NE(item.id, IDCANCEL);
    // The low four bits hold a button's type. The mask is applied to every control: a drop-down
    // list gives 3 and the other kinds in KindOf give 0, so none of them is mistaken for
    // BS_DEFPUSHBUTTON, which is 1.
    EXPECT_NE(item.style & 0xF, static_cast<DWORD>(BS_DEFPUSHBUTTON)) << "no default button";
  }
}

class VersionResource : public ::testing::Test {
 protected:
  void SetUp() override {
    std::wstring path(MAX_PATH, L'\0');
    // The call returns the length without the terminating zero, so the resize cuts the MAX_PATH
    // buffer down to the path itself.
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    DWORD ignored = 0;
    // The size is 0 when there is no version resource, which leaves data_ empty. The fatal checks
    // that follow then keep the test body from running.
    data_.resize(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    ASSERT_FALSE(data_.empty()) << "the program carries a version resource";
    ASSERT_TRUE(
        GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data_.size()), data_.data()));
  }
  // The result points into data_ and lives no longer than the fixture. The size is in bytes for
  // the root block and the translation table, but in characters for a string value. Null means the
  // block has no such entry.
  template <typename T>
  const T* Value(const std::wstring& name, UINT* size = nullptr) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data_.data(), name.c_str(), &value, &length)) return nullptr;
    if (size != nullptr) *size = length;
    return static_cast<const T*>(value);
  }
  std::vector<std::uint8_t> data_;
};

TEST_F(VersionResource, NumbersComeFromTheProjectVersion) {
  const std::string text = kFileVersion;
  // std::stoul stops at the first character that is not a digit. A version "2.5" gives major 2 and
  // minor 5, which pack into 0x00020005; the low halves have to stay zero.
  const DWORD major = std::stoul(text.substr(0, text.find('.')));
  const DWORD minor = std::stoul(text.substr(text.find('.') + 1));
  const auto* fixed = Value<VS_FIXEDFILEINFO>(L"\\");
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, major << 16 | minor);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, major << 16 | minor);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(VersionResource, OneUsEnglishUnicodeStringTable) {
  UINT size = 0;
  const auto* translation = Value<WORD>(L"\\VarFileInfo\\Translation", &size);
  ASSERT_NE(translation, nullptr);
  // Two WORDs, four bytes, are one pair of language and code page; a second pair would double the
  // size.
  ASSERT_EQ(size, 2 * sizeof(WORD));
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 0x04B0);
  // The empty values are expected to be present as well: a missing name makes Value return null
  // and fails, while an empty string passes.
  const std::map<std::wstring, std::wstring> expected{
      {L"CompanyName", Wide(kCompanyName)},
      {L"FileDescription", Wide(kProductDescription)},
      {L"FileVersion", Wide(kFileVersion)},
      {L"InternalName", Wide(kInternalName)},
      {L"OriginalFilename", L"Corvane.EXE"},
      {L"ProductName", Wide(kProductDescription)},
      {L"ProductVersion", Wide(kFileVersion)},
      {L"Comments", L""},
      {L"LegalCopyright", L""},
      {L"LegalTrademarks", L""},
      {L"PrivateBuild", L""},
      {L"SpecialBuild", L""},
  };
  for (const auto& [name, text] : expected) {
    UINT length = 0;
    // The block name is the pair checked above, written as eight hexadecimal digits: 0409 followed
    // by 04B0.
    const auto* value = Value<wchar_t>(L"\\StringFileInfo\\040904B0\\" + name, &length);
    ASSERT_NE(value, nullptr) << Utf8FromWide(name);
    // The length counts the terminating zero where the value has one.
    EXPECT_EQ(std::wstring(value, length > 0 && value[length - 1] == L'\0' ? length - 1 : length),
              text)
        << Utf8FromWide(name);
  }
}

#pragma pack(push, 2)
// The entry starts six bytes into the group, so its DWORD is not on a four-byte boundary. Packing
// to two allows for that and keeps the size at 14 bytes, without padding at the end.
struct IconGroupEntry {
  BYTE width, height, colourCount, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

TEST(IconResource, IsOneImageOf32By32In16Colours) {
  const HMODULE module = GetModuleHandleW(nullptr);
  // Type 14 is RT_GROUP_ICON, the directory that lists an icon's images, not the image data.
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(IDI_UPDATER), MAKEINTRESOURCEW(14));
  ASSERT_NE(found, nullptr) << "an icon group numbered IDI_UPDATER";
  const auto* group = static_cast<const WORD*>(LockResource(LoadResource(module, found)));
  EXPECT_EQ(group[1], 1) << "an icon, not a cursor";
  ASSERT_EQ(group[2], 1) << "one image";
  // Three WORDs come before the entries: a reserved one, the type and the count.
  const auto* entry = reinterpret_cast<const IconGroupEntry*>(group + 3);
  EXPECT_EQ(entry->width, 32);
  EXPECT_EQ(entry->height, 32);
  EXPECT_EQ(entry->colourCount, 16);
  EXPECT_EQ(entry->bitCount, 4);
}

// The XPM's colour of each pixel as 0xRRGGBB; -1 for a transparent one.
std::vector<long> PictureOfTheXpm() {
  int width = 0, height = 0, colours = 0;
  // The header string starts with width, height and number of colours. The colour lines follow
  // from index 1, then the rows; one character stands for one pixel.
  std::sscanf(updater_xpm[0], "%d %d %d", &width, &height, &colours);
  std::map<char, long> colourOf;
  for (int c = 1; c <= colours; ++c) {
    const std::string line = updater_xpm[c];
    // Takes everything after " c ", so the colour must be the last thing on its line. "X c
    // #FF8000" gives "#FF8000", and without the # it is read as 0xFF8000.
    const std::string value = line.substr(line.find(" c ") + 3);
    colourOf[line[0]] = value == "None" ? -1 : std::stol(value.substr(1), nullptr, 16);
  }
  std::vector<long> pixels;
  for (int y = 0; y < height; ++y) {
    // at() throws for a character the colour table lacks, where operator[] would quietly add it as
    // black.
    for (int x = 0; x < width; ++x) pixels.push_back(colourOf.at(updater_xpm[1 + colours + y][x]));
  }
  return pixels;
}

// A bitmap's pixels as 0xRRGGBB, top row first.
std::vector<long> PixelsOf(HBITMAP bitmap) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 32;
  // A negative height asks for the top row first, the order of the XPM; a positive one would turn
  // the picture upside down.
  info.bmiHeader.biHeight = -32;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // One 32-bit value for each pixel, so rows need no padding. The top byte is not part of the
  // colour, which is why the comparison masks with 0xFFFFFF.
  std::vector<std::uint32_t> bits(32 * 32);
  const HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, 32, bits.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return std::vector<long>(bits.begin(), bits.end());
}

TEST(IconResource, ShowsThePictureOfTheQtWindowsIcon) {
  const HANDLE icon =
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_UPDATER), IMAGE_ICON, 32, 32, 0);
  ASSERT_NE(icon, nullptr);
  ICONINFO parts{};
  // GetIconInfo creates both bitmaps for the caller, so they are deleted at the end along with the
  // icon.
  ASSERT_TRUE(GetIconInfo(static_cast<HICON>(icon), &parts));
  const std::vector<long> colour = PixelsOf(parts.hbmColor);
  const std::vector<long> mask = PixelsOf(parts.hbmMask);
  const std::vector<long> expected = PictureOfTheXpm();
  ASSERT_EQ(expected.size(), colour.size());
  int wrong = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // A set mask bit leaves the background showing and comes out of PixelsOf as white; an opaque
    // pixel comes out as black.
    const bool transparent = (mask[i] & 0xFFFFFF) != 0;
    // Where the XPM is transparent only the mask counts, and the colour beneath it is ignored.
    const bool right =
        expected[i] < 0 ? transparent : !transparent && (colour[i] & 0xFFFFFF) == expected[i];
    // Describes the first five differences but counts them all: twelve wrong pixels give five
    // messages and a final count of 12. Index 70 is reported as column 6, row 2.
    if (!right && wrong++ < 5)
      ADD_FAILURE() << "pixel " << i % 32 << ", " << i / 32 << ": 0x" << std::hex << colour[i]
                    << (transparent ? " transparent" : "") << ", expected 0x" << expected[i];
  }
  EXPECT_EQ(wrong, 0);
  DeleteObject(parts.hbmColor);
  DeleteObject(parts.hbmMask);
  DestroyIcon(static_cast<HICON>(icon));
}

}  // namespace
}  // namespace corvane::testing
