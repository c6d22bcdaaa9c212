// What kestrune.exe carries for Explorer and the installer: a version resource with the
// project's version, and an icon with an image for every size Windows draws it at.
#include "tests/win/harness.h"

#include "res/resource.h"
#include "res/version.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A string of the version resource's U.S. English, Unicode block.
std::string VersionString(const std::vector<char>& info, const char* name) {
    std::wstring path = L"\\StringFileInfo\\040904B0\\" + WideFromUtf8(name);
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        return "(none)";
    return Utf8FromWide(std::wstring(value, length && !value[length - 1] ? length - 1 : length));
}

TEST(Resources, VersionResourceCarriesTheProjectsVersion) {
    std::wstring exe = WideFromUtf8(KestruneExe());
    DWORD size = GetFileVersionInfoSizeW(exe.c_str(), nullptr);
    ASSERT_NE(0u, size) << "no version resource in " << KestruneExe();
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(static_cast<DWORD>(MAKELONG(KESTRUNE_VERSION_MINOR, KESTRUNE_VERSION_MAJOR)),
              fixed->dwFileVersionMS);
    EXPECT_EQ(static_cast<DWORD>(MAKELONG(0, KESTRUNE_VERSION_PATCH)), fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS);
    EXPECT_EQ(fixed->dwFileVersionLS, fixed->dwProductVersionLS);
    EXPECT_EQ("Kestrune", VersionString(info, "ProductName"));
    EXPECT_EQ(KESTRUNE_VERSION_NAME, VersionString(info, "ProductVersion"));
    EXPECT_EQ(KESTRUNE_VERSION_NAME, VersionString(info, "FileVersion"));
    EXPECT_EQ("A console for the OCaml toplevel", VersionString(info, "FileDescription"));
    EXPECT_NE(std::string::npos, VersionString(info, "LegalCopyright").find("Copyright"));
}

// The icon's group: one 32-bit image of each size, so that no size is stretched from another.
#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
};
struct IconGroup {
    WORD reserved, type, count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

TEST(Resources, IconHoldsEverySizeWindowsDraws) {
    HMODULE exe =
        LoadLibraryExW(WideFromUtf8(KestruneExe()).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, exe);
    HRSRC found =
        FindResourceW(exe, MAKEINTRESOURCEW(IDI_APP), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(nullptr, found);
    const auto* group = static_cast<const IconGroup*>(LockResource(LoadResource(exe, found)));
    ASSERT_NE(nullptr, group);
    std::multiset<int> sizes;
    for (WORD i = 0; i < group->count; ++i) {
        const IconGroupEntry& entry = group->entries[i];
        int width = entry.width ? entry.width : 256;
        EXPECT_EQ(width, entry.height ? entry.height : 256);
        EXPECT_EQ(32, entry.bits) << width << " pixels";
        sizes.insert(width);
        // Windows itself picks and loads each size from the group.
        HICON icon = static_cast<HICON>(
            LoadImageW(exe, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, width, width, LR_DEFAULTCOLOR));
        EXPECT_NE(nullptr, icon) << width << " pixels";
        ICONINFO parts = {};
        if (icon && GetIconInfo(icon, &parts)) {
            BITMAP colour = {};
            GetObjectW(parts.hbmColor, sizeof colour, &colour);
            EXPECT_EQ(width, colour.bmWidth);
            DeleteObject(parts.hbmColor);
            DeleteObject(parts.hbmMask);
        }
        if (icon)
            DestroyIcon(icon);
    }
    EXPECT_EQ((std::multiset<int>{16, 20, 24, 32, 48, 256}), sizes);
    FreeLibrary(exe);
}

// The manifest's dependency on version 6 of the common controls, which draws them themed: the
// comctl32 the program loads (this test carries the same manifest) is the side-by-side one of
// that assembly, not the system folder's version 5. (Wine's reports 5 in DllGetVersion.)
TEST(Resources, CommonControlsAreVersionSix) {
    HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(nullptr, controls);
    wchar_t path[MAX_PATH] = {};
    ASSERT_NE(0u, GetModuleFileNameW(controls, path, MAX_PATH));
    CharLowerW(path);
    EXPECT_NE(std::wstring::npos,
              std::wstring(path).find(L"microsoft.windows.common-controls_6595b64144ccf1df_6."))
        << Utf8FromWide(path);
}

} // namespace
