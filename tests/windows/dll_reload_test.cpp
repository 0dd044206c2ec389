// A host that loads and unloads the DLL at run time, as plug-in hosts do: each
// load runs the load-time initialisers anew and each unload gives back what a
// load takes, and a load after other modules took the first thread-local
// slots works as well. This program imports nothing from the DLL, so that
// FreeLibrary really unloads it.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "ThreadRounding.h"

namespace {

const wchar_t kLibrary[] = L"QORCloudExactPredicates.dll";

template <typename Function>
Function Export(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// More loads than a process has thread-local slots (1088): a load that took a
// slot and kept it after unloading would exhaust them.
TEST(WindowsDllReload, LoadsAndUnloadsWithoutExhaustingThreadLocalSlots)
{
    ASSERT_EQ(GetModuleHandleW(kLibrary), nullptr) << "the DLL must not be imported here";
    for (int load = 0; load < 1200; ++load) {
        HMODULE library = LoadLibraryW(kLibrary);
        ASSERT_NE(library, nullptr) << "load " << load;
        const auto marker =
            Export<int (*)()>(library, "VELTANE_WORKS_KORA_INTERNAL_QORCloudExactPredicates");
        // QORCldRounding::SetMinusInfinityMode() and SetNearestMode(), which
        // read and write the calling thread's record.
        using Setter = void (*)();
        const auto setDownward =
            Export<Setter>(library, "_ZN14QORCldRounding20SetMinusInfinityModeEv");
        const auto setNearest = Export<Setter>(library, "_ZN14QORCldRounding14SetNearestModeEv");
        ASSERT_TRUE(marker && setDownward && setNearest);
        EXPECT_EQ(marker(), 1);
        setDownward();
        setNearest();
        ASSERT_TRUE(FreeLibrary(library));
        ASSERT_EQ(GetModuleHandleW(kLibrary), nullptr) << "load " << load << " stayed loaded";
    }
    const DWORD slot = TlsAlloc();
    EXPECT_NE(slot, TLS_OUT_OF_INDEXES);
    TlsFree(slot);
}

// Loaded when the first 64 slots, those of the thread's environment block, are
// taken: the library's slots are then expansion slots, read through
// TlsGetValue. The record still holds: a direction set behind its back is not
// seen by a setter whose direction the record names.
TEST(WindowsDllReload, RecordWorksInExpansionSlots)
{
    ASSERT_EQ(GetModuleHandleW(kLibrary), nullptr) << "the DLL must not be imported here";
    std::vector<DWORD> taken;
    for (DWORD slot = TlsAlloc(); slot != TLS_OUT_OF_INDEXES && slot < TLS_MINIMUM_AVAILABLE;
         slot = TlsAlloc())
        taken.push_back(slot);
    HMODULE library = LoadLibraryW(kLibrary);
    ASSERT_NE(library, nullptr);
    using Setter = void (*)();
    const auto setDownward = Export<Setter>(library, "_ZN14QORCldRounding20SetMinusInfinityModeEv");
    const auto setNearest = Export<Setter>(library, "_ZN14QORCldRounding14SetNearestModeEv");
    ASSERT_TRUE(setDownward && setNearest);

    setDownward();
    EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::MinusInfinityMode));
    setNearest();
    EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::NearestMode));
    rounding::SetPlatformDirection(QORCldRounding::PlusInfinityMode);
    setNearest();
    EXPECT_TRUE(rounding::ThreadRoundsIn(QORCldRounding::PlusInfinityMode)) << "the record is kept";
    rounding::SetPlatformDirection(QORCldRounding::NearestMode);

    ASSERT_TRUE(FreeLibrary(library));
    for (DWORD slot : taken) TlsFree(slot);
}

} // namespace
