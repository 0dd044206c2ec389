// The Win32 thread-local slots behind ThreadSlot (nothing on other platforms).
#include "rounding/ThreadSlot.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// GCC 12 takes the runtime's own inline read of the thread's environment block
// (NtCurrentTeb, a segment-relative load) for an access out of array bounds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <winternl.h>
#pragma GCC diagnostic pop

#include <cstddef>

namespace qorcld {

std::uintptr_t ThreadSlot::GetBeyondEnvironmentBlock() const
{
    return reinterpret_cast<std::uintptr_t>(TlsGetValue(_Index));
}

void ThreadSlot::Set(std::uintptr_t value) const
{
    TlsSetValue(_Index, reinterpret_cast<void*>(value));
}

void ThreadSlot::Create()
{
    static_assert(kEnvironmentBlockSlots == TLS_MINIMUM_AVAILABLE,
                  "the slots held in the thread environment block");
    static_assert(kEnvironmentBlockSlotsOffset == offsetof(TEB, TlsSlots),
                  "where the thread environment block holds them");
    static_assert(kNoSlot == TLS_OUT_OF_INDEXES, "the index of no slot");
    if (_Index == kNoSlot) _Index = TlsAlloc();
}

void ThreadSlot::Release()
{
    if (_Index != kNoSlot) TlsFree(_Index);
    _Index = kNoSlot;
}

} // namespace qorcld
#endif
