// Inputs across the whole range of finite doubles, for the exact stage that
// holds there: any finite coordinate (zero, subnormal, any exponent, next to
// DBL_MAX), configurations scaled exactly next to either end of the range,
// and points of wildly different magnitudes in one call.
#ifndef QORCLD_TEST_FULL_RANGE_CASES_H
#define QORCLD_TEST_FULL_RANGE_CASES_H

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "PredicateCases.h"

namespace full_range {

using predicate_testing::Case;
using predicate_testing::Generator;

inline double FromBits(std::uint64_t bits)
{
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// Any finite double, of either sign: a zero, a subnormal, a normal number of
// any exponent, or one of the few below DBL_MAX.
inline double AnyFinite(Generator& g)
{
    const std::uint64_t sign = std::uint64_t(g.Index(2)) << 63;
    const std::uint64_t fraction = g.Bits() >> 12;
    switch (g.Index(8)) {
    case 0:
        return FromBits(sign);
    case 1:
        return FromBits(sign | (fraction != 0 ? fraction : 1));
    case 2:
        return FromBits(
            sign | (std::uint64_t(2046) << 52 | ((std::uint64_t(1) << 52) - 1 - g.Index(4))));
    case 3:
        return FromBits(sign | std::uint64_t(g.Integer(1, 2046)) << 52); // a power of two
    default:
        return FromBits(sign | std::uint64_t(g.Integer(1, 2046)) << 52 | fraction);
    }
}

// The exponent of x's lowest set bit; x finite and nonzero.
inline int LowestBit(double x)
{
    int exponent;
    double fraction = std::frexp(x, &exponent); // x = fraction 2^exponent, 0.5 <= |fraction| < 1
    int lowest = exponent - 53;
    fraction = std::ldexp(fraction, 53); // an integer
    while (std::fmod(fraction, 2.0) == 0.0) {
        fraction /= 2;
        ++lowest;
    }
    return lowest;
}

// Every coordinate times 2^s, with s chosen so that the largest magnitude
// lands in [2^1023, 2^1024) (top) or the lowest set bit on 2^-1074 (bottom).
// False, leaving points unspecified, when some coordinate would not be
// exact; a scaling that is exact keeps the sign of every determinant here.
template <std::size_t Dimension, std::size_t Count>
bool ScaleToEnd(Case<Dimension, Count>& points, bool top)
{
    int largest = INT_MIN, lowest = INT_MAX;
    for (const auto& p : points)
        for (double x : p)
            if (x != 0.0) {
                int exponent;
                std::frexp(x, &exponent);
                largest = std::max(largest, exponent);
                lowest = std::min(lowest, LowestBit(x));
            }
    if (largest == INT_MIN) return true;
    const int s = top ? 1024 - largest : -1074 - lowest;
    for (auto& p : points)
        for (double& x : p) {
            const double scaled = std::ldexp(x, s);
            if (!std::isfinite(scaled) || std::ldexp(scaled, -s) != x) return false;
            x = scaled;
        }
    return true;
}

// Each point times a power of two of its own, from 2^-1074 to 2^1023 away
// from its magnitude where that stays exact (else the point is kept).
template <std::size_t Dimension, std::size_t Count>
void ScaleEachPoint(Generator& g, Case<Dimension, Count>& points)
{
    for (auto& p : points) {
        const int s = g.Integer(-1100, 1100);
        auto scaled = p;
        bool exact = true;
        for (std::size_t k = 0; k < Dimension; ++k) {
            scaled[k] = std::ldexp(p[k], s);
            exact &= std::isfinite(scaled[k]) && std::ldexp(scaled[k], -s) == p[k];
        }
        if (exact) p = scaled;
    }
}

template <std::size_t Dimension, std::size_t Count>
bool AllFinite(const Case<Dimension, Count>& points)
{
    for (const auto& p : points)
        for (double x : p)
            if (!std::isfinite(x)) return false;
    return true;
}

// Every coordinate any finite double.
template <std::size_t Dimension, std::size_t Count>
Case<Dimension, Count> AnyFiniteCase(Generator& g)
{
    Case<Dimension, Count> points;
    for (auto& p : points)
        for (double& x : p) x = AnyFinite(g);
    return points;
}

} // namespace full_range

#endif
