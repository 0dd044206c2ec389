// The two operations on the calling thread's floating-point environment that
// rounding-mode control needs: read the direction in force and set one.
// Internal; never installed.
#ifndef QORCLD_PLATFORM_ROUNDING_H
#define QORCLD_PLATFORM_ROUNDING_H

#include "QORCldRounding.h"
#include "arithmetic/ArithmeticModel.h"

namespace qorcld {

// The direction in force in the calling thread; always one of the four.
QORCldRounding::RoundingMode PlatformGetRoundingMode();

// Makes mode the direction of the calling thread's later additions,
// subtractions, multiplications and divisions; every other setting of the
// environment is left as it is. A failure of the platform call is ignored.
void PlatformSetRoundingMode(QORCldRounding::RoundingMode mode);

} // namespace qorcld

#endif
