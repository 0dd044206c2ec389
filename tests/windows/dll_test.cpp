// The DLL as Windows sees it: the name it is loaded under, the version
// resource that Explorer and installers read, and the export a host built
// with another compiler can reach.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "QORCldExactPredicates.h"

namespace {

HMODULE LoadedLibrary()
{
    return GetModuleHandleW(L"QORCloudExactPredicates.dll");
}

TEST(WindowsDll, IsLoadedUnderItsOwnName)
{
    EXPECT_NE(LoadedLibrary(), nullptr);
}

TEST(WindowsDll, VersionResourceCarriesTheProjectVersion)
{
    wchar_t path[MAX_PATH];
    ASSERT_NE(GetModuleFileNameW(LoadedLibrary(), path, MAX_PATH), 0u);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    ASSERT_NE(size, 0u) << "no version resource";
    std::vector<char> resource(size);
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, resource.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(resource.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "."
        + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "."
        + std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, QORCLD_PROJECT_VERSION);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    char* text = nullptr;
    ASSERT_TRUE(VerQueryValueA(resource.data(), "\\StringFileInfo\\040904B0\\FileVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_STREQ(text, QORCLD_PROJECT_VERSION);
}

// The one export with C linkage, found by name as a host that cannot link
// GCC's C++ names finds it: the function the import library binds.
TEST(WindowsDll, MarkerIsFoundByItsUnmangledName)
{
    using Marker = int (*)();
    const auto marker = reinterpret_cast<Marker>(reinterpret_cast<void*>(
        GetProcAddress(LoadedLibrary(), "VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates")));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker, &VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates);
    EXPECT_EQ(marker(), 1);
}

} // namespace
