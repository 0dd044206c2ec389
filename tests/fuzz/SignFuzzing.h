// The differential check shared by the sign forms' targets: a case decoded
// from the input, carried anywhere over the range of finite doubles (rescaled,
// scaled exactly to either end, each point at a magnitude of its own, mixed
// magnitudes, any finite doubles) or given a non-finite coordinate; then the
// sign form on it and on a permutation of its points against the exact sign,
// and 0 wherever a coordinate is not finite.
#ifndef QORCLD_FUZZ_SIGN_FUZZING_H
#define QORCLD_FUZZ_SIGN_FUZZING_H

#include "FullRangeCases.h"
#include "FuzzTarget.h"
#include "PredicateCases.h"
#include "PredicateFuzzing.h"

namespace fuzz {

// The scalings take finite coordinates: a case with a NaN or an infinity is
// left as it is.
template <std::size_t Dimension, std::size_t Count>
void CarryOverTheRange(Generator& g, Case<Dimension, Count>& points)
{
    const int kind = g.Index(8);
    if (kind < 3 && !full_range::AllFinite(points)) return;
    switch (kind) {
    case 0:
        points = predicate_testing::FullRange(g, points);
        break;
    case 1: {
        Case<Dimension, Count> scaled = points;
        if (full_range::ScaleToEnd(scaled, g.OneIn(2))) points = scaled;
        break;
    }
    case 2:
        full_range::ScaleEachPoint(g, points);
        break;
    case 3:
        points = full_range::AnyFiniteCase<Dimension, Count>(g);
        break;
    case 4:
        predicate_testing::Duplicate(g, points);
        break;
    case 5:
        points[g.Index(Count)][g.Index(Dimension)] = AnyDouble(g);
        break;
    default:
        break;
    }
}

template <std::size_t Dimension, std::size_t Count, typename SignForm, typename ExactSign>
void CheckSignForm(const char* name, Generator& g, Case<Dimension, Count> points, SignForm signForm,
                   ExactSign exactSign)
{
    CarryOverTheRange(g, points);
    int inversions;
    const Case<Dimension, Count> permuted = Permuted(g, points, inversions);
    const int sign = signForm(points);
    const int permutedSign = signForm(permuted);

    const int expected = full_range::AllFinite(points) ? exactSign(points) : 0;
    const int permutedExpected = inversions % 2 ? -expected : expected;
    if (sign != expected || permutedSign != permutedExpected)
        FailOnBoth(name, points, sign, expected, permuted, permutedSign, permutedExpected);
}

} // namespace fuzz

#endif
