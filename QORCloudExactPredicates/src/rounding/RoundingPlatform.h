// The two operations on the calling thread's floating-point environment that
// rounding-mode control needs, read the direction in force and set one, and
// the per-thread storage of the record of it. Internal to the library; never
// installed.
#ifndef QORCLD_ROUNDING_PLATFORM_H
#define QORCLD_ROUNDING_PLATFORM_H

#include <cstdint>

#include "QORCldRounding.h"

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
// initialised and small. GCC and Clang get __thread rather than thread_local,
// so other files reach it without a call to a TLS wrapper, and the
// initial-exec model, which fits it in static TLS: each access is one load
// relative to the thread pointer instead of a call to the TLS resolver.
#if defined(__GNUC__) && !defined(_WIN32)
#  define QORCLD_THREAD_LOCAL __thread __attribute__((tls_model("initial-exec")))
#else
#  define QORCLD_THREAD_LOCAL thread_local
#endif

namespace qorcld {

// Not a direction: the record of a thread that has not read its direction
// yet. Such a record is filled from the thread's direction before it is
// first consulted.
constexpr QORCldRounding::RoundingMode kUnreadRoundingMode =
    static_cast<QORCldRounding::RoundingMode>(-1);

// The calling thread's record, _CurrentRoundingMode: the direction
// QORCldRounding last set or read in the thread, kUnreadRoundingMode in a
// thread that has not consulted it yet. Every interval operation reads it.
#if defined(_WIN32)
// GCC for MinGW emulates thread_local with a call per access, which costs
// several interval additions. So on Windows the record lives in a Win32
// thread-local slot, read, as TlsGetValue does for the first slots, straight
// from the thread's environment block. A new thread's slots are null, so a
// slot holds the direction plus one. TLS_OUT_OF_INDEXES until
// CreateRoundingRecords runs, or if no slot was free: then every record reads
// as unread and stores nothing, and the setters consult the platform each time.
extern DWORD _CurrentRoundingModeSlot;

inline QORCldRounding::RoundingMode RecordedRoundingMode()
{
    const DWORD slot = _CurrentRoundingModeSlot;
    const void* value =
        slot < TLS_MINIMUM_AVAILABLE ? NtCurrentTeb()->TlsSlots[slot] : TlsGetValue(slot);
    return static_cast<QORCldRounding::RoundingMode>(reinterpret_cast<std::intptr_t>(value) - 1);
}

inline void RecordRoundingMode(QORCldRounding::RoundingMode mode)
{
    TlsSetValue(_CurrentRoundingModeSlot, reinterpret_cast<void*>(std::intptr_t{mode} + 1));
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

// Creates the storage of every thread's record, once; later calls do nothing.
// Runs at load, on the loading thread, before any record is used.
void CreateRoundingRecords();

// Gives the storage back, when the library is unloaded from a running process.
void ReleaseRoundingRecords();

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
