// Checks of the expansion invariants and exact values, independent of the
// library: components are read bit by bit, values summed in GMP rationals.
#ifndef QORCLD_TEST_EXPANSION_CHECKS_H
#define QORCLD_TEST_EXPANSION_CHECKS_H

#include <gmpxx.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

namespace expansion {

// Exact value of the components (every finite double is a dyadic rational).
inline mpq_class ExactValue(int count, const double* components)
{
    mpq_class sum = 0;
    for (int i = 0; i < count; ++i) sum += mpq_class(components[i]);
    return sum;
}

// Exponents of the highest and lowest set bits of a nonzero finite x.
inline int HighestBit(double x)
{
    return std::ilogb(x);
}

inline int LowestBit(double x)
{
    int exponent;
    const double fraction = std::frexp(std::fabs(x), &exponent);
    auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    int lowest = exponent - 53;
    while ((significand & 1u) == 0) {
        significand >>= 1;
        ++lowest;
    }
    return lowest;
}

inline bool IsPowerOfTwo(double x)
{
    return LowestBit(x) == HighestBit(x);
}

inline std::string Describe(int count, const double* components)
{
    std::ostringstream text;
    text << std::hexfloat << "[";
    for (int i = 0; i < count; ++i) text << (i ? ", " : "") << components[i];
    text << "]";
    return text.str();
}

// Nonzero components nonoverlapping and in increasing magnitude; with strong,
// also never adjacent unless both are powers of two.
inline bool IsNonoverlapping(int count, const double* components, bool strong = false)
{
    double previous = 0.0;
    for (int i = 0; i < count; ++i) {
        const double x = components[i];
        if (x == 0.0) continue;
        if (previous != 0.0) {
            const int gap = LowestBit(x) - HighestBit(previous);
            if (gap < 1) return false;
            if (strong && gap == 1 && !(IsPowerOfTwo(x) && IsPowerOfTwo(previous))) return false;
        }
        previous = x;
    }
    return true;
}

// No zero component, except a zero result stored as one zero.
inline bool IsZeroEliminated(int count, const double* components)
{
    if (count == 1) return true;
    for (int i = 0; i < count; ++i)
        if (components[i] == 0.0) return false;
    return true;
}

} // namespace expansion

#endif
