// Per-thread storage for the rounding layer: the compiler's thread-local
// storage in its fastest model, or on Windows a Win32 thread-local slot read
// straight from the thread's environment block. Internal; never installed.
#ifndef QORCLD_THREAD_SLOT_H
#define QORCLD_THREAD_SLOT_H

#include <cstdint>

#include "arithmetic/ArithmeticModel.h"

// GCC and Clang get __thread rather than thread_local, so other files reach
// a variable without a call to a TLS wrapper, and the initial-exec model,
// which fits it in static TLS: each access is one load relative to the
// thread pointer instead of a call to the TLS resolver.
//
// GCC for MinGW emulates thread_local instead, with a call per access that
// costs several interval additions, and on top of the threads runtime linked
// into the DLL, which keeps a Win32 thread-local slot of the process's 1088
// after each unload. So on Windows per-thread values live in Win32
// thread-local slots of the library's own (ThreadSlot), given back at unload.
#if defined(_WIN32)
#if !defined(__x86_64__) && !defined(_M_X64)
#error "ThreadSlot reads the thread environment block of x86-64 Windows"
#endif
#include <intrin.h>
#elif defined(__GNUC__)
#define QORCLD_THREAD_LOCAL __thread __attribute__((tls_model("initial-exec")))
#else
#define QORCLD_THREAD_LOCAL thread_local
#endif

namespace qorcld {

#if defined(_WIN32)
// A pointer-sized unsigned value per thread, zero in every new thread, in a
// Win32 thread-local slot. Until Create has run, or if no slot was free,
// every value reads as zero and Set stores nothing.
class ThreadSlot
{
public:
    // The first 64 slots lie in the thread environment block, where
    // TlsGetValue reads them too (ThreadSlot.cpp checks the offset against the
    // block's declaration); later ones are read by TlsGetValue.
    std::uintptr_t Get() const
    {
        if (_Index < kEnvironmentBlockSlots)
            return __readgsqword(kEnvironmentBlockSlotsOffset + sizeof(void*) * _Index);
        return GetBeyondEnvironmentBlock();
    }

    void Set(std::uintptr_t value) const;

    // Takes a slot, once; later calls do nothing.
    void Create();

    void Release();

private:
    static constexpr unsigned long kEnvironmentBlockSlots = 64;
    static constexpr unsigned long kEnvironmentBlockSlotsOffset = 0x1480;
    static constexpr unsigned long kNoSlot = 0xFFFFFFFF; // TLS_OUT_OF_INDEXES

    std::uintptr_t GetBeyondEnvironmentBlock() const;

    unsigned long _Index = kNoSlot;
};
#endif

} // namespace qorcld

#endif
