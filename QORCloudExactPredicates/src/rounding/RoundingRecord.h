// The calling thread's record of its rounding direction, as seen from inside
// the library. Internal to the library; never installed.
#ifndef QORCLD_ROUNDING_RECORD_H
#define QORCLD_ROUNDING_RECORD_H

#include "QORCldRounding.h"

namespace qorcld {

// Not a direction: the record of a thread that has not read its direction
// yet. Such a record is filled from the thread's direction before it is
// first consulted.
constexpr QORCldRounding::RoundingMode kUnreadRoundingMode =
    static_cast<QORCldRounding::RoundingMode>(-1);

// Sets the calling thread's record to the direction in force and returns it.
// Runs at load for the loading thread.
QORCldRounding::RoundingMode ReadRoundingRecord();

// The calling thread's record as it stands, kUnreadRoundingMode included.
QORCldRounding::RoundingMode CurrentRoundingRecord();

} // namespace qorcld

#endif
