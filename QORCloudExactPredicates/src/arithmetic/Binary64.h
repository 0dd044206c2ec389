// Small helpers on binary64 values for every subsystem: the magnitude that
// error bounds compare, a value's bit pattern and back, and the macros that
// keep a short operation inline and a likely branch straight. Internal;
// never installed.
#ifndef QORCLD_BINARY64_H
#define QORCLD_BINARY64_H

#include <cmath>
#include <cstdint>
#include <cstring>

#include "arithmetic/ArithmeticModel.h"

#if defined(_MSC_VER)
#define QORCLD_FORCE_INLINE __forceinline
#define QORCLD_LIKELY(condition) (condition)
#else
#define QORCLD_FORCE_INLINE inline __attribute__((always_inline))
// For a branch that the first stage of a predicate nearly always takes: its
// code then falls through, the rest out of the way.
#define QORCLD_LIKELY(condition) __builtin_expect(static_cast<bool>(condition), 1)
#endif

namespace qorcld {

// |x| for the error bounds, without a branch. It differs from "x when x >= 0,
// else -x" only in the sign of a zero or a NaN, which no bound comparison sees.
// Forced inline: an out-of-line copy compiled in an object for other
// instructions (-mavx2, -mfma) could be the one the linker keeps for all.
QORCLD_FORCE_INLINE double Absolute(double x)
{
    return std::fabs(x);
}

// The bits of x: sign, 11 exponent bits, 52 significand bits.
inline std::uint64_t BitsOf(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof x);
    return bits;
}

// The double whose bits are bits.
inline double DoubleOf(std::uint64_t bits)
{
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

} // namespace qorcld

#endif
