// The calling thread's record of its rounding direction, as seen from inside
// the library. Internal to the library; never installed.
#ifndef QORCLD_ROUNDING_RECORD_H
#define QORCLD_ROUNDING_RECORD_H

#include "QORCldRounding.h"
#include "rounding/RoundingPlatform.h"

namespace qorcld {

// Marks the mode change as the rare path, so that the common one, a run of
// operations in the same direction, saves no registers for the call.
#if defined(__GNUC__)
#  define QORCLD_UNLIKELY(condition) __builtin_expect(!!(condition), 0)
#else
#  define QORCLD_UNLIKELY(condition) (condition)
#endif

// QORCldRounding::SetMinusInfinityMode with its one comparison inline, for
// the interval operations: a run of them costs no call.
inline void SetMinusInfinityMode()
{
    if (QORCLD_UNLIKELY(RecordedRoundingMode() != QORCldRounding::MinusInfinityMode)) {
        QORCldRounding::SetMinusInfinityMode();
    }
}

// Sets the calling thread's record to the direction in force and returns it.
// Runs at load for the loading thread.
QORCldRounding::RoundingMode ReadRoundingRecord();

// The calling thread's record as it stands, kUnreadRoundingMode included.
QORCldRounding::RoundingMode CurrentRoundingRecord();

} // namespace qorcld

#endif
