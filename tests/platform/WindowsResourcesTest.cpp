// The Windows program's resource script, linked into this test program as into echorift.exe.
#include "Version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// Reads the version resource of the running test program, which carries the same resource script
// as echorift.exe; m_versionInfo stays empty when there is none.
class WindowsResourcesTest : public ::testing::Test {
protected:
    WindowsResourcesTest() {
        wchar_t path[MAX_PATH];
        // nullptr names the executable of this process.
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        DWORD unused = 0;
        // The size is 0 when there is no version resource or the call fails, which leaves the
        // buffer empty.
        m_versionInfo.resize(GetFileVersionInfoSizeW(path, &unused));
        if (!m_versionInfo.empty())
            GetFileVersionInfoW(path, 0, static_cast<DWORD>(m_versionInfo.size()),
                                m_versionInfo.data());
    }

    /// A value of the Japanese string table, or "(none)".
    std::wstring versionText(const std::wstring& name) {
        void* value = nullptr;
        UINT length = 0;
        // The key selects one language and code-page block of StringFileInfo, so a value stored
        // under any other block reads as (none).
        const std::wstring key = L"\\StringFileInfo\\041104B0\\" + name;
        // A zero length is treated like a missing value.
        if (m_versionInfo.empty() ||
            !VerQueryValueW(m_versionInfo.data(), key.c_str(), &value, &length) || length == 0)
            return L"(none)";
        // value points into m_versionInfo; the returned wstring is a copy of the text.
        return static_cast<const wchar_t*>(value);
    }

    std::vector<char> m_versionInfo;
};

TEST_F(WindowsResourcesTest, VersionInformationIsTheProjectsVersion) {
    const std::string project = echorift::VersionText;
    // Each char is widened to one wchar_t, which matches as long as the version text is ASCII.
    EXPECT_EQ(versionText(L"ProductVersion"), std::wstring(project.begin(), project.end()));
    EXPECT_EQ(versionText(L"FileVersion"), std::wstring(project.begin(), project.end()));
    EXPECT_EQ(versionText(L"ProductName"), L"Echorift");
    EXPECT_EQ(versionText(L"FileDescription"),
              L"Echorift - fpk\u97F3\u58F0WAV\u53D6\u308A\u51FA\u3057\u30C4\u30FC\u30EB");

    void* value = nullptr;
    UINT length = 0;
    // The root key yields the binary VS_FIXEDFILEINFO block.
    ASSERT_TRUE(VerQueryValueW(m_versionInfo.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // The text is split at its first dot: for "2.10", 2 must be the high word and 10 the low word
    // of the product version's leading half; stoul stops at any later dot.
    const std::size_t point = project.find('.');
    EXPECT_EQ(HIWORD(fixed->dwProductVersionMS), std::stoul(project.substr(0, point)));
    EXPECT_EQ(LOWORD(fixed->dwProductVersionMS), std::stoul(project.substr(point + 1)));
    // File and product versions share that leading half.
    EXPECT_EQ(fixed->dwFileVersionMS, fixed->dwProductVersionMS);
}

TEST_F(WindowsResourcesTest, IconCursorAndAManifestForDpiVisualStylesAndLongPaths) {
    // Icon resource 1 must load at 32 by 32 pixels.
    EXPECT_NE(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0),
              nullptr);

    // RT_MANIFEST, whose macro is the narrow one in a build without UNICODE.
    const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr);
    // The manifest bytes carry no terminating zero, so SizeofResource bounds the copy.
    const auto* text = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    const std::string manifest(text, SizeofResource(nullptr, found));
    // Wine makes every program per-monitor aware, so only the text can show the request.
    EXPECT_NE(manifest.find(">PerMonitorV2</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
    EXPECT_EQ(manifest.find("<activeCodePage"), std::string::npos)
        << "the wide-character API does the work, whatever the code page";
    // The common controls of version 6 draw in the system's visual style.
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
    EXPECT_NE(manifest.find(">true</longPathAware>"), std::string::npos);

    // The About window's pointer: a cursor whose hot spot is the tip of the finger.
    const auto hand = static_cast<HCURSOR>(LoadImageW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(2), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    ASSERT_NE(hand, nullptr);
    // GetIconInfo hands over new bitmaps, which the test deletes below.
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(hand, &info));
    EXPECT_EQ(info.xHotspot, 13u);
    EXPECT_EQ(info.yHotspot, 9u);
    BITMAP mask{};
    // The mask bitmap's size shows whether the cursor is monochrome.
    GetObjectW(info.hbmMask, sizeof mask, &mask);
    EXPECT_EQ(mask.bmWidth, 32);
    EXPECT_EQ(mask.bmHeight, 64) << "two colours: the AND mask above the XOR mask";
    DeleteObject(info.hbmMask);
    // Only a colour cursor has a colour bitmap to delete.
    if (info.hbmColor != nullptr)
        DeleteObject(info.hbmColor);
    DestroyCursor(hand);
}

TEST_F(WindowsResourcesTest, PackIconAndTypeNameThatTheFileAssociationNames) {
    // The installer's association refers to them as echorift.exe,-3 and @echorift.exe,-101.
    EXPECT_NE(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(3), IMAGE_ICON, 32, 32, 0),
              nullptr);
    // The same icon resource must also load at 16 by 16.
    EXPECT_NE(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(3), IMAGE_ICON, 16, 16, 0),
              nullptr);
    const wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a read-only pointer to the string inside the
    // resource and returns its length; the string is not zero-terminated, so the length bounds the
    // copy.
    const int length =
        LoadStringW(GetModuleHandleW(nullptr), 101, reinterpret_cast<wchar_t*>(&text), 0);
    ASSERT_GT(length, 0);
    EXPECT_EQ(std::wstring(text, static_cast<std::size_t>(length)),
              L"fpk\u97F3\u58F0\u30D1\u30C3\u30AF");
}

} // namespace
