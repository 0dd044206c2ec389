// The two operations on the calling thread's floating-point environment that
// rounding-mode control needs, read the direction in force and set one, and
// the storage of the rounding layer's per-thread state. Internal to the
// library; never installed.
#ifndef QORCLD_ROUNDING_PLATFORM_H
#define QORCLD_ROUNDING_PLATFORM_H

#include <cstdint>

#include "QORCldRounding.h"
#include "arithmetic/ArithmeticModel.h"

#if defined(_WIN32)
#  ifndef NOMINMAX
#    define NOMINMAX
#  endif
// GCC 12 takes the runtime's own inline read of the thread's environment block
// (NtCurrentTeb, a segment-relative load) for an access out of array bounds.
#  pragma GCC diagnostic push
#  pragma GCC diagnostic ignored "-Warray-bounds"
#  include <windows.h>
#  include <winternl.h>
#  pragma GCC diagnostic pop
#endif

// Storage of the rounding layer's per-thread state, which is constant-
// initialised and small: the record of the direction, read by every interval
// operation, and the count of platform calls.
//
// GCC and Clang get __thread rather than thread_local, so other files reach
// it without a call to a TLS wrapper, and the initial-exec model, which fits
// it in static TLS: each access is one load relative to the thread pointer
// instead of a call to the TLS resolver.
//
// GCC for MinGW emulates thread_local instead, with a call per access that
// costs several interval additions, and on top of the threads runtime linked
// into the DLL, which keeps a Win32 thread-local slot of the process's 1088
// after each unload. So on Windows the state lives in Win32 thread-local
// slots of the library's own (ThreadSlot), given back at unload.
#if defined(__GNUC__) && !defined(_WIN32)
#  define QORCLD_THREAD_LOCAL __thread __attribute__((tls_model("initial-exec")))
#elif !defined(_WIN32)
#  define QORCLD_THREAD_LOCAL thread_local
#endif

namespace qorcld {

#if defined(_WIN32)
// A pointer-sized unsigned value per thread, zero in every new thread, in a
// Win32 thread-local slot; read, as TlsGetValue does for the first 64 slots,
// straight from the thread's environment block. Until Create has run, or if
// no slot was free, every value reads as zero and Set stores nothing.
class ThreadSlot
{
public:
    std::uintptr_t Get() const
    {
        const void* value =
            _Index < TLS_MINIMUM_AVAILABLE ? NtCurrentTeb()->TlsSlots[_Index] : TlsGetValue(_Index);
        return reinterpret_cast<std::uintptr_t>(value);
    }

    void Set(std::uintptr_t value) const { TlsSetValue(_Index, reinterpret_cast<void*>(value)); }

    // Takes a slot, once; later calls do nothing.
    void Create()
    {
        if (_Index == TLS_OUT_OF_INDEXES) _Index = TlsAlloc();
    }

    void Release()
    {
        if (_Index != TLS_OUT_OF_INDEXES) TlsFree(_Index);
        _Index = TLS_OUT_OF_INDEXES;
    }

private:
    DWORD _Index = TLS_OUT_OF_INDEXES;
};
#endif

// Not a direction: the record of a thread that has not read its direction
// yet. Such a record is filled from the thread's direction before it is
// first consulted.
constexpr QORCldRounding::RoundingMode kUnreadRoundingMode =
    static_cast<QORCldRounding::RoundingMode>(-1);

// The calling thread's record, _CurrentRoundingMode: the direction
// QORCldRounding last set or read in the thread, kUnreadRoundingMode in a
// thread that has not consulted it yet. Without storage (see ThreadSlot) every
// record reads as unread, and the setters consult the platform each time.
#if defined(_WIN32)
// The slot holds the direction plus one, so that a new thread's zero reads as
// unread.
extern ThreadSlot _CurrentRoundingMode;

inline QORCldRounding::RoundingMode RecordedRoundingMode()
{
    return static_cast<QORCldRounding::RoundingMode>(
        static_cast<std::intptr_t>(_CurrentRoundingMode.Get()) - 1);
}

inline void RecordRoundingMode(QORCldRounding::RoundingMode mode)
{
    _CurrentRoundingMode.Set(static_cast<std::uintptr_t>(mode + 1));
}
#else
extern QORCLD_THREAD_LOCAL QORCldRounding::RoundingMode _CurrentRoundingMode;

inline QORCldRounding::RoundingMode RecordedRoundingMode()
{
    return _CurrentRoundingMode;
}

inline void RecordRoundingMode(QORCldRounding::RoundingMode mode)
{
    _CurrentRoundingMode = mode;
}
#endif

// Creates the storage of every thread's state, once; later calls do nothing.
// Runs at load, on the loading thread, before any record is used.
void CreateThreadStorage();

// Gives the storage back, when the library is unloaded from a running process.
void ReleaseThreadStorage();

// The direction in force in the calling thread; always one of the four.
QORCldRounding::RoundingMode PlatformGetRoundingMode();

// Makes mode the direction of the calling thread's later additions,
// subtractions, multiplications and divisions; every other setting of the
// environment is left as it is. A failure of the platform call is ignored.
void PlatformSetRoundingMode(QORCldRounding::RoundingMode mode);

// How many times the calling thread has called either operation above.
// For tests: the only way to see that a setter skipped the platform.
unsigned long long PlatformCallCount();

} // namespace qorcld

#endif
