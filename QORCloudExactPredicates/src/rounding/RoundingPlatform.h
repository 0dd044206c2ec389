// The two operations on the calling thread's floating-point environment that
// rounding-mode control needs: read the direction in force, set one.
// Internal to the library; never installed.
#ifndef QORCLD_ROUNDING_PLATFORM_H
#define QORCLD_ROUNDING_PLATFORM_H

#include "QORCldRounding.h"

// Per-thread state of the rounding layer is constant-initialised and small,
// so the initial-exec model fits it in static TLS: each access is one load
// relative to the thread pointer instead of a call to the TLS resolver.
#if defined(__GNUC__) && !defined(_WIN32)
#  define QORCLD_INITIAL_EXEC_TLS __attribute__((tls_model("initial-exec")))
#else
#  define QORCLD_INITIAL_EXEC_TLS
#endif

namespace qorcld {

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
