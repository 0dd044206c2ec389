// Doubles compared bit for bit: a result must be the very double expected,
// the sign of a zero and the payload of a NaN included.
#ifndef QORCLD_TEST_BIT_PATTERNS_H
#define QORCLD_TEST_BIT_PATTERNS_H

#include <cstdint>
#include <cstring>

inline std::uint64_t Bits(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline bool SameBits(double a, double b)
{
    return Bits(a) == Bits(b);
}

#endif
