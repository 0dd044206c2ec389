// Each predicate's fuzz input decoded into points on or next to its
// degenerate configurations, shared by the double form's and the sign form's
// targets: the generators of the differential tests, random points and
// arbitrary doubles.
#ifndef QORCLD_FUZZ_PREDICATE_DECODERS_H
#define QORCLD_FUZZ_PREDICATE_DECODERS_H

#include <cmath>

#include "PredicateCases.h"
#include "PredicateFuzzing.h"

namespace fuzz {

// The demo's configuration: a point of the grid s + 0.5 + i u, s + 0.5 + j u
// (u the ulp there) against the line through (s + 12, s + 12), (s + 24, s + 24).
inline predicate_testing::Triangle GridCase(Generator& g)
{
    using predicate_testing::Point;
    const double shift = g.OneIn(2) ? 0.0 : g.PowerOfTwo(0, 40);
    const double origin = shift + 0.5;
    const double ulp = std::nextafter(origin, INFINITY) - origin;
    return {Point<2>{origin + g.Integer(0, 127) * ulp, origin + g.Integer(0, 127) * ulp},
            Point<2>{shift + 12, shift + 12}, Point<2>{shift + 24, shift + 24}};
}

// Lattice lines shifted by large offsets, rounded lines, tails that decide
// alone, the demo's grid, random and arbitrary doubles.
inline predicate_testing::Triangle Orient2DCase(Generator& g)
{
    switch (g.Index(6)) {
    case 0:
        return predicate_testing::CollinearCase(g);
    case 1:
        return predicate_testing::NearLineCase(g);
    case 2:
        return predicate_testing::SecondOrderCase(g);
    case 3:
        return GridCase(g);
    case 4:
        return predicate_testing::RandomCase<2, 3>(g);
    default:
        return AnyCase<2, 3>(g);
    }
}

// Lattice planes shifted by large offsets or anchored next to the origin,
// planes with only some tails nonzero, random and arbitrary doubles.
inline predicate_testing::Case<3, 4> Orient3DCase(Generator& g)
{
    switch (g.Index(4)) {
    case 0:
        return predicate_testing::CoplanarCase(g);
    case 1:
        return predicate_testing::AxisPlaneCase(g);
    case 2:
        return predicate_testing::RandomCase<3, 4>(g);
    default:
        return AnyCase<3, 4>(g);
    }
}

// Lattice circles shifted by large offsets or anchored next to the origin,
// circles with only some tails nonzero, random and arbitrary doubles.
inline predicate_testing::Case<2, 4> InCircleCase(Generator& g)
{
    switch (g.Index(4)) {
    case 0:
        return predicate_testing::CocircularCase(g);
    case 1:
        return predicate_testing::SparseTailCase(g);
    case 2:
        return predicate_testing::RandomCase<2, 4>(g);
    default:
        return AnyCase<2, 4>(g);
    }
}

// Lattice spheres, some with coordinates of 2^40 and more whose differences
// round, shifted, scaled, moved by ulps and with duplicated points; random
// and arbitrary doubles.
inline predicate_testing::Case<3, 5> InSphereCase(Generator& g)
{
    switch (g.Index(3)) {
    case 0: {
        predicate_testing::Case<3, 5> points;
        if (!predicate_testing::CosphericalCase(g, points))
            return predicate_testing::RandomCase<3, 5>(g);
        if (g.OneIn(2)) predicate_testing::Disturb(g, points);
        return points;
    }
    case 1:
        return predicate_testing::RandomCase<3, 5>(g);
    default:
        return AnyCase<3, 5>(g);
    }
}

} // namespace fuzz

#endif
