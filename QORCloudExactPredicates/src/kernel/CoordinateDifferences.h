// The opening of every adaptive stage: the rounded differences of a
// predicate's points to its last point, each with its roundoff, formed once.
// Internal to the library; never installed.
#ifndef QORCLD_COORDINATE_DIFFERENCES_H
#define QORCLD_COORDINATE_DIFFERENCES_H

#include <cstdint>

#include "arithmetic/Binary64.h"
#include "kernel/ErrorFreeTransformations.h"

namespace qorcld {

// Whether every element of x is zero, -0.0 included and NaN not: whether
// their bits, the sign bits left out, are all clear (two integer operations
// an element, where a comparison takes four with its unordered case).
template <int N>
QORCLD_FORCE_INLINE bool AllZero(const double (&x)[N])
{
    std::uint64_t bits = 0;
    for (int i = 0; i < N; ++i) bits |= BitsOf(x[i]);
    return (bits << 1) == 0;
}

// The differences of Count points to a last one in Dimension coordinates,
// coordinate by coordinate: rounded holds the x differences of the points in
// order, then their y differences (then z), and tail[i] the roundoff of
// rounded[i], so that rounded[i] + tail[i] is the difference exactly.
template <int Dimension, int Count>
struct CoordinateDifferences {
    double rounded[Dimension * Count];
    double tail[Dimension * Count];

    // Every difference exact: the determinant of the rounded differences is
    // the determinant itself. False for a NaN tail.
    bool AllExact() const { return AllZero(tail); }
};

// The differences of points[i] to last.
template <int Dimension, int Count>
QORCLD_FORCE_INLINE CoordinateDifferences<Dimension, Count> DifferencesTo(
    const double* const (&points)[Count], const double* last)
{
    CoordinateDifferences<Dimension, Count> d;
    for (int k = 0; k < Dimension; ++k)
        for (int i = 0; i < Count; ++i) {
            double& rounded = d.rounded[k * Count + i];
            rounded = points[i][k] - last[k];
            d.tail[k * Count + i] = TwoDiffTail(points[i][k], last[k], rounded);
        }
    return d;
}

} // namespace qorcld

#endif
