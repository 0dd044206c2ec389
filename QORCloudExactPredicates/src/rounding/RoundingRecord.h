// The calling thread's record of its rounding direction: what QORCldRounding
// last set or read in the thread, trusted so that a setter whose direction is
// already in force makes no platform call. Internal; never installed.
#ifndef QORCLD_ROUNDING_RECORD_H
#define QORCLD_ROUNDING_RECORD_H

#include <cstdint>

#include "QORCldRounding.h"
#include "rounding/ThreadSlot.h"

namespace qorcld {

// Not a direction: the record of a thread that has not read its direction
// yet. Such a record is filled from the thread's direction before it is
// first consulted.
constexpr QORCldRounding::RoundingMode kUnreadRoundingMode =
    static_cast<QORCldRounding::RoundingMode>(-1);

// The record's storage, _CurrentRoundingMode, one per thread. Without storage
// (see ThreadSlot) every record reads as unread, and the setters consult the
// platform each time.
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

// Creates the storage of every thread's record, once; later calls do
// nothing. Runs at load, on the loading thread, before any record is used.
void CreateThreadStorage();

// Gives the storage back, when the library is unloaded from a running process.
void ReleaseThreadStorage();

// Sets the calling thread's record to the direction in force and returns it.
// Runs at load for the loading thread.
QORCldRounding::RoundingMode RefreshRoundingRecord();

// Marks the mode change as the rare path, so that the common one, a run of
// operations in the same direction, saves no registers for the call.
#if defined(__GNUC__)
#define QORCLD_UNLIKELY(condition) __builtin_expect(!!(condition), 0)
#else
#define QORCLD_UNLIKELY(condition) (condition)
#endif

// What QORCldRounding::SetMinusInfinityMode does, with its one comparison
// inline, for the interval operations: a run of them costs no call.
inline void EnsureMinusInfinityMode()
{
    if (QORCLD_UNLIKELY(RecordedRoundingMode() != QORCldRounding::MinusInfinityMode)) {
        QORCldRounding::SetMinusInfinityMode();
    }
}

} // namespace qorcld

#endif
