// The two operations on the calling thread's floating-point environment that
// rounding-mode control needs: read the direction in force, set one.
// Internal to the library; never installed.
#ifndef QORCLD_ROUNDING_PLATFORM_H
#define QORCLD_ROUNDING_PLATFORM_H

#include "QORCldRounding.h"
#include "kernel/ArithmeticModel.h"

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
